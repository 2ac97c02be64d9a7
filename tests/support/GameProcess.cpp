/*
 * Starts a program as a child process, waits for it to end and returns its exit code and printed
 * text. The output passes through two files in a temporary folder made for that run, which is
 * removed before the result is returned.
 */
#include "support/GameProcess.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test {

namespace {

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

GameRun runGame(const std::vector<std::string>& args) {
    return runProgram(PARTYLINE_BIN, args);
}

GameRun runProgram(const std::string& program, const std::vector<std::string>& args) {
    GameRun r;
    // mkdtemp replaces the six X in place with a unique suffix, so runs at the same time do not
    // share files. If it fails, the result keeps exitCode -1, as it does when the program cannot
    // be spawned.
    std::string base = (std::filesystem::temp_directory_path() / "partyline-run-XXXXXX").string();
    if (!::mkdtemp(base.data())) return r;
    std::string outPath = base + "/out", errPath = base + "/err";

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers refer into `argv`, which must be complete first: adding a string later could
    // move them all.
    std::vector<char*> cargv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    // With files rather than pipes, a child that prints a lot cannot block on a full pipe while
    // the parent sits in waitpid.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {
        }
        // A child killed by a signal has no exit status; as in a shell, it gives 128 plus the
        // signal number, so signal 9 becomes 137.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    return r;
}

std::string dumpedState(const GameRun& run) {
    // Cutting from the first opening brace to the last closing one keeps nested objects whole and
    // drops plain text around them.
    size_t start = run.out.find('{');
    size_t end = run.out.rfind('}');
    if (start == std::string::npos || end == std::string::npos || end < start) return {};
    return run.out.substr(start, end - start + 1);
}

} // namespace test
