// A game told to stop by the system (Ctrl+C, a session logging out) ends the way closing its
// window does: the frame loop stops, the usual shutdown runs and writes what it writes at exit.
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(QuitSignal, SigtermAndSigintEndTheGameThroughItsShutdown) {
    for (int sig : {SIGTERM, SIGINT}) {
        testsupport::TempDataDir dir;
        std::string log = dir.path() + "/log.txt", dump = dir.path() + "/state.json";
        std::vector<std::string> args{
            PARTYLINE_BIN,        "--headless", "--frames", "100000000",    "--data-dir",
            dir.path() + "/data", "--log",      log,        "--dump-state", dump};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        // Running frames once the first scene is in the log.
        for (int i = 0; i < 600 && slurp(log).find("scene:") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_NE(slurp(log).find("scene:"), std::string::npos) << "the game did not start";
        kill(pid, sig);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {
        }
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << sig << " killed the game outright";
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        EXPECT_NE(slurp(dump).find("\"frame\""), std::string::npos)
            << "the shutdown wrote the state dump";
    }
}

} // namespace
