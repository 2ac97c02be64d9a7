// Quitting while board calls wait on a service that accepted the connection and never answers:
// the game's closing of its services ends at once, not after the call timeout.
#include "engine/net/HttpBackendClient.h"
#include "game/online/OnlineServices.h"
#include "game/state/GlobalController.h"
#include "support/HomeFixture.h"
#include "support/SilentPort.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using testsupport::SilentPort;

// The game quits a few frames into the result screen, while the board's first calls are queued,
// connecting or waiting for their answer (each frame count catches them at another stage).
class QuitWithAHungService : public test::HomeFixture {};

TEST_F(QuitWithAHungService, TheGameEndsAtOnceWhateverCallsAreInFlight) {
    SilentPort silent;
    for (int frameCount : {0, 1, 2, 3, 4, 6, 10}) {
        SCOPED_TRACE(frameCount);
        eng::net::HttpClientSettings h;
        h.serviceAddress = "http://127.0.0.1:" + std::to_string(silent.port());
        h.timeout = std::chrono::seconds(60);
        installBackend(std::make_unique<eng::net::HttpBackendClient>(h));
        GlobalController::iscontinue = true;
        GlobalController::gettotalmileage = 1200;
        open("RankingBoard");
        frames(frameCount);
        const auto t0 = std::chrono::steady_clock::now();
        OnlineServices::closeForExit();
        // The calls' own limit is a minute: anything near it means quitting waited for them.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
        EXPECT_EQ(OnlineServices::backend(), nullptr);
    }
}

} // namespace
