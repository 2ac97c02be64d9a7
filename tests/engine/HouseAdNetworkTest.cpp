// The house ad network on its own: event order, failures the settings ask for, the banner's life,
// and an ad the game dropped going quiet.
#include "engine/platform/ads/HouseAdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using namespace eng::ads;

// Drives a HouseAdNetwork by hand in an open scene and records ad events as texts, so a test can
// compare the whole sequence and catch extra or misplaced events. Call network() first, then
// watched(), then run() to let time pass.
class HouseAdNetworkTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        openScene("AdHost");
    }
    /// A network whose loads take 0.5 s and whose videos last 1 s.
    HouseAdNetwork& network(HouseAdSettings s = {}) {
        // The settings come by value, so only the copy gets these short times. At 60 frames a
        // second a load takes about 30 frames and a video about 60.
        s.loadDelay = 0.5f;
        s.videoSeconds = 1.0f;
        // Replaces any network made earlier in the same test.
        net = std::make_unique<HouseAdNetwork>(s, HouseAdTexts{}, std::vector<HouseCreative>{});
        return *net;
    }
    /// Frames of 1/60 s, polling the network before each as the game's main does.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            net->poll(1.0f / 60);
            frames(1);
        }
    }
    /// An ad whose every event appends its name to `events`.
    std::unique_ptr<RewardedAd> watched(const std::string& unit = "unit") {
        // The callbacks write into the fixture, which outlives the ads because tests hold those as
        // locals.
        auto ad = net->createRewardedAd(unit);
        ad->events.onAdLoaded = [this](const std::string&) { events.push_back("loaded"); };
        ad->events.onAdFailedToLoad = [this](const AdError& e) {
            events.push_back("failed " + std::to_string(e.code) + " " + e.message);
        };
        ad->events.onAdOpening = [this] { events.push_back("opening"); };
        ad->events.onAdFailedToShow = [this](const AdError&) { events.push_back("show failed"); };
        ad->events.onUserEarnedReward = [this](const Reward& r) {
            events.push_back("reward " + r.type);
        };
        ad->events.onAdClosed = [this] { events.push_back("closed"); };
        return ad;
    }
    // Null until network() is called; run() and watched() use it without a check.
    std::unique_ptr<HouseAdNetwork> net;
    std::vector<std::string> events;
};

TEST_F(HouseAdNetworkTest, AVideoWatchedToTheEndOpensPaysAndCloses) {
    network();
    auto ad = watched();
    ad->loadAd({});
    // 20 frames are 0.33 s, short of the 0.5 s load; 20 more make 0.67 s, so it has finished.
    run(20);
    EXPECT_TRUE(events.empty()) << "a load takes its time";
    run(20);
    ASSERT_EQ(events, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_TRUE(events.size() == 1) << "events come from poll, never from show";
    run(2);
    ASSERT_NE(eng::GameObject::find(HouseAdNetwork::kVideoName), nullptr);
    // With the 2 frames before, 64 frames pass, just over the 1 s video. The reward is paid at the
    // end, but the ad stays open until its close button is tapped.
    run(62);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "reward Reward"}));
    EXPECT_FALSE(ad->isLoaded()) << "an ad shows once";
    ASSERT_TRUE(eng::UiSystem::tap(HouseAdNetwork::kCloseButtonName));
    run(2);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(eng::GameObject::find(HouseAdNetwork::kVideoName), nullptr);
}

TEST_F(HouseAdNetworkTest, LoadsFailAsTheSettingsSay) {
    struct Case {
        HouseAdSettings settings;
        std::string unit;
        std::string expected;
    };
    // The last two cases share default settings, so the empty unit id alone causes the first one's
    // failure.
    HouseAdSettings network2, noFill, fine;
    network2.failCode = ErrorCode::NetworkError;
    noFill.noFill = true;
    const Case cases[] = {{network2, "unit", "failed 2 Network error."},
                          {noFill, "unit", "failed 3 No fill."},
                          {fine, "", "failed 1 The ad unit id is empty."},
                          {fine, "unit", "loaded"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        events.clear();
        // The network must exist before watched() asks it for an ad. Each pass drops its ad before
        // the next one replaces the network.
        network(c.settings);
        auto ad = watched(c.unit);
        ad->loadAd({});
        run(40);
        EXPECT_EQ(events, std::vector<std::string>{c.expected});
    }
}

TEST_F(HouseAdNetworkTest, ShowingFailsWhenNotLoadedOrWhenToldTo) {
    network();
    auto early = watched();
    early->show();
    run(1);
    EXPECT_EQ(events, std::vector<std::string>{"show failed"});

    // Here the load succeeds and only the showing fails, so neither an "opening" event nor a video
    // object may appear.
    events.clear();
    HouseAdSettings s;
    s.failToShow = true;
    network(s);
    auto ad = watched();
    ad->loadAd({});
    run(40);
    ad->show();
    run(2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "show failed"}));
    EXPECT_EQ(eng::GameObject::find(HouseAdNetwork::kVideoName), nullptr);
}

// Dropping the ad mid-video silences it; a scene change under the video closes it.
TEST_F(HouseAdNetworkTest, ADroppedAdIsSilentAndASceneChangeClosesTheVideo) {
    network();
    auto ad = watched();
    ad->loadAd({});
    run(40);
    ad->show();
    run(2);
    ad.reset();
    // 70 frames run past the video's end, when the reward would have been due; the list must still
    // stop at "opening".
    run(70);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening"}));

    events.clear();
    auto next = watched();
    next->loadAd({});
    run(40);
    next->show();
    run(2);
    // Only a few frames of the video have played, so the ad closes without a reward.
    openScene("Elsewhere");
    run(2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(HouseAdNetworkTest, ABannerShowsOnceLoadedAndGoesWithItsView) {
    network();
    auto banner = net->createBanner("banner", AdSize::Banner, AdPosition::Top);
    banner->loadAd({});
    // 10 frames are 0.17 s, before the load is done; after 40 the banner shows without any call to
    // show it.
    run(10);
    EXPECT_FALSE(banner->isShowing());
    run(30);
    EXPECT_TRUE(banner->isShowing());
    EXPECT_NE(eng::GameObject::find(HouseAdNetwork::kBannerName), nullptr);
    // The view owns the banner's life: once it is gone, one polled frame is enough for the object
    // to vanish.
    banner.reset();
    run(1);
    EXPECT_EQ(eng::GameObject::find(HouseAdNetwork::kBannerName), nullptr);
}

} // namespace
