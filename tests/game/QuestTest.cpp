// Quests: the draw (kinds, targets, rewards, the slime quest never given), place quests counted
// at map set-ups, completion paid once with its mileage bonus, and the quest box.
#include "engine/ui/Label.h"
#include "game/run/MainGameController.h"
#include "game/state/GlobalController.h"
#include "support/RunTestScene.h"

#include <array>
#include <map>
#include <set>

namespace {

using GC = GlobalController;

class Quest : public test::RunFixture {
protected:
    /// A map set-up that continues the run (stage clear before it), without a new draw.
    void nextMap() {
        GC::nowgamemode = GC::MODE_GAME_STAGECLEAR;
        openRun();
    }
    bool shown(eng::GameObject* o) const { return o && o->activeSelf(); }
    bool shown(eng::Label* l) const { return l && l->gameObject().activeSelf(); }
};

TEST_F(Quest, DrawsEveryKindButTheSlimeWithTheTargetsAndRewardsOfItsKind) {
    GC::Initialize();
    openRun();
    std::array<int, GC::QUEST_NUMBER_COUNT> count{};
    std::map<int, std::set<int>> targets;
    const int draws = 6400;
    for (int i = 0; i < draws; ++i) {
        run.game->setNewQuest();
        int q = GC::questnum;
        ASSERT_GE(q, 0);
        ASSERT_LT(q, GC::QUEST_NUMBER_COUNT);
        ++count[size_t(q)];
        targets[q].insert(GC::questparam);
        int expectedReward = q <= GC::PLACE_CATSLE      ? 100
                             : q == GC::MAGICALPOWER    ? 20
                             : q == GC::ENEMY_TRAMPLING ? GC::questparam * 10
                                                        : GC::questparam;
        ASSERT_EQ(GC::questreward, expectedReward) << "quest " << q;
        ASSERT_FALSE(GC::isquestcomplete);
    }
    EXPECT_EQ(count[GC::ENEMY_SLIME], 0) << "the slime quest is never given";
    // The mandragora quest takes the slime's draws too: 2 in 32 (400 of 6400 expected).
    EXPECT_GT(count[GC::ENEMY_MANDRAGORA], 300);
    EXPECT_LT(count[GC::ENEMY_MANDRAGORA], 500);
    EXPECT_GT(count[GC::ENEMY_GOBLIN], 140);
    EXPECT_LT(count[GC::ENEMY_GOBLIN], 270);

    using S = std::set<int>;
    for (int q = GC::PLACE_MEADOW; q <= GC::PLACE_CATSLE; ++q)
        EXPECT_EQ(targets[q], S({2})) << q;
    EXPECT_EQ(targets[GC::ENEMY_ALL], S({50, 60, 70}));
    EXPECT_EQ(targets[GC::ENEMY_SIZE_SMALL], S({15, 20}));
    EXPECT_EQ(targets[GC::ENEMY_SIZE_BIG], S({10, 15}));
    EXPECT_EQ(targets[GC::ENEMY_OBSTACLE], S({15, 20}));
    for (int q = GC::ENEMY_GOBLIN; q <= GC::ENEMY_KINGDOMKNIGHT; ++q)
        EXPECT_EQ(targets[q], S({5, 10})) << q;
    EXPECT_EQ(targets[GC::MAGICALPOWER], S({2}));
    EXPECT_EQ(targets[GC::DOUBLEJUMP_COUNT], S({20, 25}));
    EXPECT_EQ(targets[GC::ENEMY_TRAMPLING], S({10, 15, 20}));
}

TEST_F(Quest, ANewQuestForgetsEveryCounterAndStartsAtTheCurrentQuestMileage) {
    GC::Initialize();
    openRun();
    GC::questprogress[GC::ENEMY_ALL] = 12;
    GC::isquestcomplete = true;
    GC::getnowstagemileage = 40;
    GC::gettotalmileage = 540;
    run.game->setNewQuest();
    EXPECT_EQ(GC::questprogress, (std::array<int32_t, GC::QUEST_NUMBER_COUNT>{}));
    EXPECT_EQ(GC::queststartmileage, 580);
    EXPECT_FALSE(GC::isquestcomplete);
    EXPECT_TRUE(shown(run.display.hud.questnewtext));
    EXPECT_TRUE(shown(run.display.hud.questparamtext));
    EXPECT_FALSE(shown(run.display.hud.questcompletetext));
    EXPECT_FALSE(shown(run.display.hud.questrewardtext));
}

TEST_F(Quest, APlaceQuestForTheMapThatEndedTheLastRunStartsAtOneAndCompletesAfterOneClear) {
    GC::Initialize();
    openRun();
    // As a new run's set-up would: the quest drawn, then the map just left is counted.
    GC::nowstage = GC::Desert;
    run.game->setNewQuest();
    GC::questnum = GC::PLACE_DESERT;
    GC::questparam = 2;
    GC::questreward = 100;
    run.game->checkQuestStatus();
    run.game->checkQuestProgress();
    EXPECT_EQ(GC::questprogress[GC::PLACE_DESERT], 1);
    EXPECT_EQ(run.display.hud.questtext->text, "＜クエスト＞ステージ周回：砂漠");
    EXPECT_EQ(run.display.hud.questprogresstext->text, "1");
    EXPECT_EQ(run.display.hud.questparamtext->text, "2");
    EXPECT_FALSE(GC::isquestcomplete);
    EXPECT_EQ(MainGameController::stageForQuest(GC::questnum, GC::nowstage), GC::Desert);

    // The desert is cleared once: the next set-up counts it and pays, and still goes to the
    // desert, since the map is chosen after the quest checks.
    GC::nowstage = GC::Desert;
    GC::getstarcnt = 5;
    nextMap();
    EXPECT_TRUE(GC::isquestcomplete);
    EXPECT_EQ(GC::getstarcnt, 5 + 100);
    EXPECT_EQ(GC::nowstage, GC::Desert);
    EXPECT_TRUE(shown(run.display.hud.questcompletetext));
    EXPECT_TRUE(shown(run.display.hud.questrewardtext));
    EXPECT_EQ(run.display.hud.questrewardtext->text, "+100");
    EXPECT_FALSE(shown(run.display.hud.questprogresstext));
    EXPECT_FALSE(shown(run.display.hud.questslashtext));
    EXPECT_FALSE(shown(run.display.hud.questparamtext));

    // One map later the completed quest gives way to a new one.
    nextMap();
    EXPECT_FALSE(GC::isquestcomplete);
    EXPECT_TRUE(shown(run.display.hud.questnewtext));
    EXPECT_EQ(GC::getstarcnt, 105);
}

TEST_F(Quest, ACompletionOnItsFirstMapPaysTheRewardPlusATenthOfTheMileageCountedTwice) {
    GC::Initialize();
    GC::oldgettotalmileage = GC::gettotalmileage = 900; // maps cleared before
    GC::nowgamemode = GC::MODE_GAME_STAGECLEAR;
    openRun();
    run.game->setNewQuest();
    GC::questnum = GC::ENEMY_GOBLIN;
    GC::questparam = 5;
    GC::questreward = 5;
    EXPECT_EQ(GC::queststartmileage, 900);
    GC::getstarcnt = 0;

    // 120 run on this map: the map's part counts in both terms of the quest mileage.
    GC::getnowstagemileage = 120;
    GC::gettotalmileage = 1020;
    GC::questprogress[GC::ENEMY_GOBLIN] = 5;
    frames(1);
    EXPECT_TRUE(GC::isquestcomplete);
    EXPECT_EQ(GC::questreward, 5 + 24);
    EXPECT_EQ(GC::getstarcnt, 29);
    EXPECT_EQ(run.display.hud.questrewardtext->text, "+29");

    // Paid once: more progress and more frames change nothing.
    GC::questprogress[GC::ENEMY_GOBLIN] = 9;
    GC::getnowstagemileage = 400;
    GC::gettotalmileage = 1300;
    frames(5);
    EXPECT_EQ(GC::getstarcnt, 29);
    EXPECT_EQ(GC::questreward, 29);
}

TEST_F(Quest, TheNewQuestMarkStaysForTheFirstMapOfARunAndHidesOnMapsThatContinueAQuest) {
    GC::Initialize();
    openRun();
    EXPECT_TRUE(shown(run.display.hud.questnewtext)) << "first map of a run";
    GC::questnum = GC::ENEMY_ALL;
    GC::questparam = 50;
    nextMap();
    EXPECT_FALSE(shown(run.display.hud.questnewtext)) << "the quest goes on";
}

TEST_F(Quest, TheEnglishSettingShowsTheEnglishRow) {
    GC::Initialize();
    GC::langsetting = GC::ENGLISH;
    GC::nowgamemode = GC::MODE_GAME_STAGECLEAR;
    GC::questnum = GC::DOUBLEJUMP_COUNT;
    GC::questparam = 20;
    openRun();
    EXPECT_EQ(run.display.hud.questtext->text, "Quest: Double jump");
}

} // namespace
