// The home, result, board and account scenes as the game builds them, in a fresh data folder:
// the game's settings and content registered, a clean game state, the embedded backend on a
// SQLite file of this test (fast password hashing) and the house ad network (quick loads), both
// polled by the frame loop as the game's main does.
#pragma once

#include "engine/net/BackendClient.h"
#include "engine/platform/ads/HouseAdNetwork.h"
#include "support/EngineFixture.h"
#include "support/TempDataDir.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace test {

class HomeFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The house network's settings for this test's ads (loads take 0.2 s, videos 1 s).
    static eng::ads::HouseAdSettings quickAds();
    /// Replaces the ad network (a fresh one with `settings`).
    void installAds(const eng::ads::HouseAdSettings& settings);
    /// Replaces the backend client (nullptr: none).
    void installBackend(std::unique_ptr<eng::net::BackendClient> client);
    /// A client for a service address where nothing listens.
    static std::unique_ptr<eng::net::BackendClient> unreachableBackend();

    /// Opens a scene of the game at once (as a scene load would).
    void open(const std::string& scene);
    /// Runs frames until `done` holds or `maxFrames` have run; each frame also lets 2 ms of real
    /// time pass, so backend answers (worker threads) keep up with game time. True when `done`
    /// held.
    bool framesUntil(const std::function<bool()>& done, int maxFrames = 900);

    /// Runs one backend call to its end (polling the client) and hands back its result.
    template <class R, class Start> R call(Start start) {
        std::optional<R> out;
        start([&](R r) { out.emplace(std::move(r)); });
        framesUntil([&] { return out.has_value(); }, 2000);
        if (!out) throw std::runtime_error("the backend call did not finish");
        return std::move(*out);
    }

    /// The text of the active label (or input field) of that name, or "<none>".
    static std::string textOf(const std::string& objectName);
    /// The interactable state of the active button of that name (false when there is none).
    static bool interactable(const std::string& objectName);
    /// True when the scene of that name is open.
    static bool isOpen(const std::string& scene);

    testsupport::TempDataDir data;
};

} // namespace test
