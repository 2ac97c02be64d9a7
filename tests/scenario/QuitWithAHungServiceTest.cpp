// Quitting the game binary while board calls wait on a service that accepted the connection and
// never answers: the game ends at once, not after the call timeout.
#include "support/GameProcess.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

/// A loopback port whose connections the kernel completes but nobody ever reads or answers.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 64);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentPort() { ::close(fd_); }
    int port() const { return port_; }

private:
    int fd_;
    int port_;
};

// The game quits a few frames into the result screen, while the board's first calls are queued,
// connecting or waiting for their answer (each frame count catches them at another stage).
TEST(QuitWithAHungService, TheGameEndsAtOnceWhateverCallsAreInFlight) {
    SilentPort silent;
    testsupport::TempDataDir dir;
    const std::string settings = dir.file("settings.json");
    std::ofstream(settings) << "{\"online.serviceAddress\": \"http://127.0.0.1:" << silent.port()
                            << "\", \"online.timeoutSeconds\": 60}";
    for (int frames : {2, 3, 4, 5, 6, 8, 12}) {
        SCOPED_TRACE(frames);
        const auto t0 = std::chrono::steady_clock::now();
        test::GameRun run =
            test::runGame({"--headless", "--data-dir", dir.file("data"), "--settings", settings,
                           "--scene", "RankingBoard", "--frames", std::to_string(frames)});
        const auto took = std::chrono::steady_clock::now() - t0;
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The calls' own limit is a minute: anything near it means the exit waited for them.
        EXPECT_LT(took, std::chrono::seconds(10));
    }
}

} // namespace
