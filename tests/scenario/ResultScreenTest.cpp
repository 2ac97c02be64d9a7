// The result screen: the stars, the save, the rewarded video through the house network (paid,
// closed early, failing loads), the entry from the home screen, and retry.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/online/RewardMovie.h"
#include "game/state/GlobalController.h"
#include "support/HomeFixture.h"

namespace {

using eng::Log;

class ResultScreenTest : public test::HomeFixture {
protected:
    /// The state game over leaves: the run's stars already added to the total.
    static void gameOver(int starsWon, int totalBefore, int mileage = 300) {
        GlobalController::iscontinue = true;
        GlobalController::getstarcnt = starsWon;
        GlobalController::totalstarcnt = totalBefore + starsWon;
        GlobalController::gettotalmileage = mileage;
    }
    static RewardMovie* movie() {
        eng::GameObject* o = eng::GameObject::find("rewardobj");
        return o ? o->getComponent<RewardMovie>() : nullptr;
    }
    bool waitFor(const std::string& line, int maxFrames = 600) {
        return framesUntil([&] { return Log::contains(line); }, maxFrames);
    }
    static int savedStarTotal() {
        const int32_t keep = GlobalController::totalstarcnt;
        GlobalController::totalstarcnt = -1;
        GlobalController::loadGameData();
        const int32_t saved = GlobalController::totalstarcnt;
        GlobalController::totalstarcnt = keep;
        return saved;
    }
    static constexpr const char* kLoaded = "HandleRewardAdLoaded event received with message: ";
};

// 12 stars on 500: the labels read 12 and 512; the video pays the 12 again, the total reads 524
// on the screen and in the save file, and the paid flag saves once, not every frame.
TEST_F(ResultScreenTest, APaidVideoPaysTheRunsStarsAgainAndSavesOnce) {
    gameOver(12, 500);
    open("RankingBoard");
    frames(1);
    EXPECT_EQ(textOf("GetStarText"), "12");
    EXPECT_EQ(textOf("TotalStarText"), "512");
    EXPECT_EQ(savedStarTotal(), 512);
    EXPECT_TRUE(interactable("onRetryPressed"));

    ASSERT_TRUE(waitFor(kLoaded));
    ASSERT_TRUE(eng::UiSystem::tap("onRewardPressed"));
    ASSERT_TRUE(waitFor("HandleRewardedAdAdOpened event received"));
    EXPECT_NE(eng::GameObject::find(eng::ads::HouseAdNetwork::kVideoName), nullptr);
    ASSERT_TRUE(waitFor("HandleRewardedAdRewarded event received for 1 Reward"));
    EXPECT_TRUE(GlobalController::isRewardSuccessed);
    ASSERT_TRUE(eng::UiSystem::tap(eng::ads::HouseAdNetwork::kCloseButtonName));
    ASSERT_TRUE(waitFor("HandleRewardedAdClosed event received"));
    frames(30);

    EXPECT_EQ(textOf("GetStarText"), "12");
    EXPECT_EQ(textOf("TotalStarText"), "524");
    EXPECT_EQ(GlobalController::totalstarcnt, 524);
    EXPECT_EQ(savedStarTotal(), 524);
    EXPECT_EQ(textOf("onRewardPressedCaption"), "<none>") << "the offer is gone";
    EXPECT_EQ(eng::GameObject::find(eng::ads::HouseAdNetwork::kVideoName), nullptr);
    EXPECT_EQ(Log::count("datasave:" + data.file("savedata")), 2)
        << "one save at the set-up, one for the new total";
}

// From the home screen there is no run: only the board and the way home are offered.
TEST_F(ResultScreenTest, EntryFromTheHomeScreenHidesRetryStarsAndTheReward) {
    GlobalController::totalstarcnt = 777;
    GlobalController::iscontinue = false;
    open("RankingBoard");
    ASSERT_TRUE(framesUntil([] { return textOf("scoreLabel") == "0"; }));
    frames(60);
    EXPECT_EQ(textOf("TotalStarText"), "777");
    EXPECT_EQ(textOf("GetStarText"), "<none>");
    EXPECT_EQ(textOf("onRetryPressedCaption"), "<none>");
    EXPECT_EQ(textOf("onRewardPressedCaption"), "<none>");
    EXPECT_TRUE(interactable("onHomePressed"));
    EXPECT_FALSE(Log::containsFragment("HandleRewardAd")) << "no video is loaded for nobody";
    EXPECT_FALSE(interactable("SendScore"));
    ASSERT_TRUE(eng::UiSystem::tap("onHomePressed"));
    frames(1);
    EXPECT_TRUE(isOpen("CharacterSelect"));
    EXPECT_FALSE(isOpen("Ranking"));
}

// A load that fails logs the network's words and the verdict, and the next load starts in the
// frame that follows the event.
TEST_F(ResultScreenTest, FailedLoadsAreLoggedAndLoadedAgainOnTheNextFrame) {
    struct Case {
        int code;
        const char* verdict;
    };
    for (const Case& c : {Case{2, "error"}, Case{3, "error no fill"}, Case{0, "error"}}) {
        SCOPED_TRACE(c.code);
        Log::clearCapture();
        auto ads = quickAds();
        ads.failCode = c.code;
        installAds(ads);
        gameOver(5, 100);
        open("RankingBoard");
        const std::string codeLine = "code: " + std::to_string(c.code);
        ASSERT_TRUE(framesUntil([&] { return Log::count(codeLine) == 1; }));
        const int64_t firstFailure = eng::Time::frameCount();
        // The ad's own lines, in order, from its first one (the banner fails beside it and
        // logs too, and the board may log its answers in the same frame).
        std::vector<std::string> lines;
        for (const auto& e : Log::entries())
            if (e.text.rfind("House ads:", 0) != 0) lines.push_back(e.text);
        const std::string first = "Load error string: Code: " + std::to_string(c.code);
        size_t at = lines.size();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(first, 0) == 0) at = i;
        ASSERT_LE(at + 4, lines.size()) << "no '" << first << "' followed by three lines";
        EXPECT_EQ(lines[at + 1], codeLine);
        EXPECT_EQ(
            lines[at + 2].rfind("HandleRewardedAdFailedToLoad event received with message: ", 0),
            0u)
            << lines[at + 2];
        EXPECT_EQ(lines[at + 3], c.verdict);
        EXPECT_FALSE(movie()->rewardedAdRetry) << "the retry check ran in the event's frame";
        // The next load started right away: its outcome comes one load delay later.
        ASSERT_TRUE(framesUntil([&] { return Log::count(codeLine) == 2; }));
        const int64_t gap = eng::Time::frameCount() - firstFailure;
        EXPECT_GE(gap, 12);
        EXPECT_LE(gap, 14);
    }
}

TEST_F(ResultScreenTest, TheRewardButtonBeforeTheFirstLoadSaysNotLoaded) {
    gameOver(5, 100);
    open("RankingBoard");
    frames(1);
    ASSERT_TRUE(eng::UiSystem::tap("onRewardPressed"));
    EXPECT_TRUE(Log::contains("not loaded"));
    frames(2);
    EXPECT_EQ(eng::GameObject::find(eng::ads::HouseAdNetwork::kVideoName), nullptr);
    EXPECT_EQ(textOf("TotalStarText"), "105");
}

// Closed before the end: no reward, the offer stays and a new video loads.
TEST_F(ResultScreenTest, AVideoClosedEarlyPaysNothingAndLoadsTheNextOne) {
    gameOver(9, 100);
    open("RankingBoard");
    ASSERT_TRUE(waitFor(kLoaded));
    ASSERT_TRUE(eng::UiSystem::tap("onRewardPressed"));
    ASSERT_TRUE(waitFor("HandleRewardedAdAdOpened event received"));
    ASSERT_TRUE(eng::UiSystem::tap(eng::ads::HouseAdNetwork::kCloseButtonName));
    ASSERT_TRUE(waitFor("HandleRewardedAdClosed event received"));
    ASSERT_TRUE(framesUntil([] { return Log::count(kLoaded) == 2; }));
    EXPECT_FALSE(Log::containsFragment("HandleRewardedAdRewarded"));
    EXPECT_FALSE(GlobalController::isRewardSuccessed);
    EXPECT_EQ(textOf("TotalStarText"), "109");
    EXPECT_TRUE(interactable("onRewardPressed"));
}

// Retry after a paid video: a new run with the same character, and the next result screen offers
// the video again.
TEST_F(ResultScreenTest, RetryAfterAPaidVideoOffersTheVideoAgainNextTime) {
    gameOver(0, 300);
    GlobalController::selectedplayerid = 6;
    open("RankingBoard");
    ASSERT_TRUE(waitFor(kLoaded));
    ASSERT_TRUE(eng::UiSystem::tap("onRewardPressed"));
    ASSERT_TRUE(waitFor("HandleRewardedAdRewarded event received for 1 Reward"));
    frames(1);
    EXPECT_TRUE(GlobalController::isRewardSuccessed) << "a run of 0 stars still sets the flag";
    EXPECT_EQ(textOf("onRewardPressedCaption"), "<none>");
    EXPECT_EQ(GlobalController::totalstarcnt, 300);

    ASSERT_TRUE(eng::UiSystem::tap("onRetryPressed"));
    frames(1);
    EXPECT_TRUE(isOpen("MainGame"));
    EXPECT_FALSE(isOpen("Ranking"));
    EXPECT_FALSE(GlobalController::isRewardSuccessed);
    EXPECT_EQ(GlobalController::selectedplayerid, 6);

    gameOver(4, 300);
    open("RankingBoard");
    frames(1);
    EXPECT_TRUE(interactable("onRewardPressed"));
}

} // namespace
