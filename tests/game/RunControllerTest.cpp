// The run controller and the display behaviours: map set-up and the map choice, the mileage goal,
// the frame step of the mileage display, the combo counter, the map name banner, the camera guard.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/run/GamePlayUIController.h"
#include "game/run/MainGameController.h"
#include "game/state/GlobalController.h"
#include "support/RunTestScene.h"

#include <set>

namespace {

using GC = GlobalController;

TEST(MapChoice, QuestsThatNameAMapOrItsEnemiesKeepTheRunThereOthersNeverRepeatTheLastMap) {
    // A plain TEST has no fixture to set up the engine, so the test resets it itself before maps
    // are drawn.
    test::resetEngine(7);
    struct Case {
        int quest;
        GC::STAGE map; // -1: any map but the previous one
    };
    const Case named[] = {
        {GC::PLACE_MEADOW, GC::Meadow},
        {GC::PLACE_SWAMP, GC::Swamp},
        {GC::PLACE_CAVE, GC::Cave},
        {GC::PLACE_DESERT, GC::Desert},
        {GC::PLACE_SNOW, GC::Snow},
        {GC::PLACE_VOLCANO, GC::Volcano},
        {GC::PLACE_FOREST, GC::Forest},
        {GC::PLACE_CATSLE, GC::Catsle},
        {GC::ENEMY_SLIME, GC::Meadow},
        {GC::ENEMY_GOBLIN, GC::Meadow},
        {GC::ENEMY_ORGE, GC::Meadow},
        {GC::ENEMY_REDCRAB, GC::Swamp},
        {GC::ENEMY_HIPPO, GC::Swamp},
        {GC::ENEMY_STONEGOLEM, GC::Cave},
        {GC::ENEMY_REDFLOG, GC::Cave},
        {GC::ENEMY_MINOTAUR, GC::Desert},
        {GC::ENEMY_SKELETONFIGHTER, GC::Desert},
        {GC::ENEMY_SNOWJR, GC::Snow},
        {GC::ENEMY_SNOWMAN, GC::Snow},
        {GC::ENEMY_FIREBALL, GC::Volcano},
        {GC::ENEMY_FIREGIANT, GC::Volcano},
        {GC::ENEMY_MANDRAGORA, GC::Forest},
        {GC::ENEMY_OLDBIGTREE, GC::Forest},
        {GC::ENEMY_ARMORGHOST, GC::Catsle},
        {GC::ENEMY_KINGDOMKNIGHT, GC::Catsle},
    };
    // Each quest is tried after each of the maps, so the answer is shown to depend on the quest
    // alone.
    for (const Case& c : named)
        for (int previous = 0; previous < GC::STAGE_COUNT; ++previous)
            // Even when the named map is the one just left.
            EXPECT_EQ(MainGameController::stageForQuest(c.quest, GC::STAGE(previous)), c.map)
                << "quest " << c.quest << " after map " << previous;

    const int roaming[] = {GC::ENEMY_ALL,      GC::ENEMY_SIZE_SMALL, GC::ENEMY_SIZE_BIG,
                           GC::ENEMY_OBSTACLE, GC::MAGICALPOWER,     GC::DOUBLEJUMP_COUNT,
                           GC::ENEMY_TRAMPLING};
    for (int quest : roaming)
        for (int previous = 0; previous < GC::STAGE_COUNT; ++previous) {
            std::set<int> seen;
            // Seven maps are possible on each draw. If they are equally likely, the chance that
            // 200 draws miss a given one is (6/7)^200, far below one in a billion, so the check
            // that they all come up is not a matter of luck.
            for (int i = 0; i < 200; ++i) {
                int m = MainGameController::stageForQuest(quest, GC::STAGE(previous));
                ASSERT_NE(m, previous) << "quest " << quest;
                ASSERT_GE(m, 0);
                ASSERT_LT(m, GC::STAGE_COUNT);
                seen.insert(m);
            }
            EXPECT_EQ(seen.size(), 7u) << "every other map comes up";
        }
}

TEST(MileageGoal, ThreeHundredThenAHundredMorePerClearedMapUpToAThousand) {
    // The goal is 300 + 100 * goals, held at 1000: seven cleared maps give exactly 1000, and the
    // entries from eight on show that it grows no further.
    const int expected[] = {300, 400, 500, 600, 700, 800, 900, 1000, 1000, 1000, 1000};
    for (int goals = 0; goals < int(std::size(expected)); ++goals)
        EXPECT_EQ(MainGameController::stageMileage(goals), expected[goals]) << goals;
}

class RunController : public test::RunFixture {};

TEST_F(RunController, ANewRunPreparesWithANewQuestAndTheFirstGoalOnAMapOtherThanTheLastOne) {
    // The GlobalController fields are static and keep what an earlier test left, so each test
    // starts by resetting them.
    GC::Initialize();
    // Set after Initialize, which would overwrite it, and before openRun, which reads it as the
    // map just left and then replaces it with the new one.
    GC::nowstage = GC::Cave;
    openRun();
    EXPECT_EQ(GC::nowgamemode, GC::MODE_GAME_PREPARE);
    EXPECT_TRUE(GC::iscontinue);
    EXPECT_EQ(GC::nextstagemileage, 300);
    EXPECT_EQ(run.display.hud.goalmileagetext->text, "300");
    EXPECT_FLOAT_EQ(run.display.hud.remainmileagebar->maxValue(), 300);
    EXPECT_FLOAT_EQ(run.display.hud.remainmileagebar->value(), 0);
    ASSERT_TRUE(run.game->stageobj);
    EXPECT_EQ(run.game->stageobj->name(), "TestStage" + std::to_string(int(GC::nowstage)));
    // The quest is drawn at random, so the test first works out which rule applies. It relies on
    // the order of the quest constants: the places come first, up to PLACE_CATSLE, and the enemies
    // with a home map lie between ENEMY_SLIME and ENEMY_KINGDOMKNIGHT.
    bool namesAMap = GC::questnum <= GC::PLACE_CATSLE ||
                     (GC::questnum >= GC::ENEMY_SLIME && GC::questnum <= GC::ENEMY_KINGDOMKNIGHT);
    // A quest that names the cave, or one of its enemies, sends the run back there, so a map other
    // than the last can be demanded only in the other branch.
    if (namesAMap)
        EXPECT_EQ(GC::nowstage, MainGameController::stageForQuest(GC::questnum, GC::Cave));
    else
        EXPECT_NE(GC::nowstage, GC::Cave);
    EXPECT_FALSE(eng::Log::containsFragment("is not set in the scene"));
}

TEST_F(RunController, AMapAfterAStageClearGoesOnPlayingWithTheRunningQuestAndAHigherGoal) {
    GC::Initialize();
    // The mode left by the previous map tells the set-up whether to continue: after a stage clear
    // it keeps the quest and goes straight to playing, where a new run draws a quest and prepares.
    GC::nowgamemode = GC::MODE_GAME_STAGECLEAR;
    GC::nowgoalcnt = 3;
    GC::questnum = GC::ENEMY_GOBLIN;
    GC::questparam = 10;
    GC::questreward = 10;
    // Four of ten leaves the quest unfinished, so the set-up has no reason to pay it or replace
    // it.
    GC::questprogress[GC::ENEMY_GOBLIN] = 4;
    openRun();
    EXPECT_EQ(GC::nowgamemode, GC::MODE_GAME_PLAYING);
    EXPECT_EQ(GC::questnum, GC::ENEMY_GOBLIN);
    EXPECT_EQ(GC::questprogress[GC::ENEMY_GOBLIN], 4);
    EXPECT_EQ(GC::nowstage, GC::Meadow);
    // Three cleared maps: 300 + 3 * 100 = 600.
    EXPECT_EQ(GC::nextstagemileage, 600);
    EXPECT_EQ(run.display.hud.goalmileagetext->text, "600");
}

TEST_F(RunController, TheGoalLabelCountsDownWhilePlayingAndReadsSoonWithAFullBarAtTheGoal) {
    GC::Initialize();
    openRun();
    auto* bar = run.display.hud.remainmileagebar;
    auto* label = run.display.hud.goalmileagetext;

    // Before play starts nothing moves, whatever the mileage says.
    GC::getnowstagemileage = 120;
    frames(2);
    EXPECT_EQ(label->text, "300");
    EXPECT_FLOAT_EQ(bar->value(), 0);

    // Only the mode changes here. The 120 units set earlier now count: the label shows what is
    // left, 300 - 120 = 180, and the bar what has been run.
    GC::nowgamemode = GC::MODE_GAME_PLAYING;
    frames(1);
    EXPECT_EQ(label->text, "180");
    EXPECT_FLOAT_EQ(bar->value(), 120);

    // At exactly the goal nothing is left, and the label must read Soon! rather than 0.
    GC::getnowstagemileage = 300;
    frames(1);
    EXPECT_EQ(label->text, "Soon!");
    EXPECT_FLOAT_EQ(bar->value(), 300);
    // Past the goal the difference would be -45; the label must not show it, and the bar stays at
    // its maximum of 300.
    GC::getnowstagemileage = 345;
    frames(1);
    EXPECT_EQ(label->text, "Soon!");
    EXPECT_FLOAT_EQ(bar->value(), bar->maxValue());
}

TEST_F(RunController, TheComboCounterHidesBelowTwoAndANewComboEqualToTheLastShownStaysHidden) {
    GC::Initialize();
    openRun();
    GC::nowgamemode = GC::MODE_GAME_PLAYING;
    eng::GameObject& combo = run.display.hud.combotext->gameObject();
    // Both helpers read the label anew on each call, so they give its state after the latest
    // frame.
    auto shown = [&] { return combo.activeSelf(); };
    auto text = [&] { return run.display.hud.combotext->text; };

    // The rows form one sequence, each starting from the label the row before left. The counter
    // appears for a combo of at least 2 that differs from the number last shown: after a break at
    // 3 a new 2 differs and shows, after a break at 2 it does not, and 3 brings the counter back.
    struct Step {
        int combo;
        bool shown;
        const char* text;
    } steps[] = {
        {0, false, "0"},
        {1, false, "0"},
        {2, true, "2"},
        {3, true, "3"},
        // The combo breaks: hidden, the label keeps its last number.
        {0, false, "3"},
        {1, false, "3"},
        {2, true, "2"},
        // Broken again at 2: a new combo that reaches 2 again stays hidden until it grows.
        {0, false, "2"},
        {1, false, "2"},
        {2, false, "2"},
        {3, true, "3"},
    };
    for (const Step& st : steps) {
        GC::nowcombo = st.combo;
        // One frame per row, since the label is brought up to date in the frame step.
        frames(1);
        EXPECT_EQ(shown(), st.shown) << "combo " << st.combo;
        EXPECT_EQ(text(), st.text) << "combo " << st.combo;
    }
}

TEST_F(RunController, AMapEnteredWithARunningComboShowsItFromTheSetUp) {
    GC::Initialize();
    GC::nowgamemode = GC::MODE_GAME_STAGECLEAR;
    GC::nowcombo = 7;
    // No frame is run after this on purpose: the set-up itself must show the running combo, rather
    // than leave it to a later change of the count.
    openRun();
    EXPECT_TRUE(run.display.hud.combotext->gameObject().activeSelf());
    EXPECT_EQ(run.display.hud.combotext->text, "7");
}

TEST_F(RunController, TheBannerNamesTheMapAndFromTheSecondVisitHowOftenItWasReached) {
    // A controller outside any scene is enough, because the text is made from the map and the
    // count passed in.
    GamePlayUIController ui;
    // On a first visit the number is left out but the space before it stays, so the trailing space
    // belongs to the expected text.
    EXPECT_EQ(ui.mapNameText(GC::Meadow, 1), "草原（Meadow） ");
    EXPECT_EQ(ui.mapNameText(GC::Swamp, 1), "沼 （Swamp） ");
    EXPECT_EQ(ui.mapNameText(GC::Snow, 2), "雪原（SnowField） 2");
    EXPECT_EQ(ui.mapNameText(GC::Catsle, 3), "城内（Catsle） 3");

    GC::Initialize();
    GC::nowgamemode = GC::MODE_GAME_STAGECLEAR;
    // The place quest fixes the map: with the stage clear mode above, the quest is kept and the
    // set-up must choose the forest.
    GC::questnum = GC::PLACE_FOREST;
    GC::questparam = 2;
    // The banner shows the count as it stands at the set-up, 3, and not one more for the visit
    // just starting.
    GC::mapclearcnt[GC::Forest] = 3;
    openRun();
    frames(1);
    EXPECT_EQ(run.display.hud.MapNameText->text, "森林（Forest） 3");
    EXPECT_TRUE(run.display.hud.MapNameText->gameObject().activeSelf());
    // The banner's animation ends by hiding it.
    frames(60 * 4);
    EXPECT_FALSE(run.display.hud.MapNameText->gameObject().activeSelf());
}

TEST_F(RunController, TheStarCounterAndTheTotalMileageFollowTheRun) {
    GC::Initialize();
    openRun();
    GC::getstarcnt = 42;
    GC::gettotalmileage = 1234;
    // The run is still preparing, so these two labels follow their values before play begins,
    // unlike the goal label, which waits for the playing mode.
    frames(1);
    EXPECT_EQ(run.display.hud.getpointstartext->text, "42");
    EXPECT_EQ(run.display.hud.mileagetext->text, "1234");
}

TEST_F(RunController, TheCameraStopsFollowingBelowTheLowestFloorUntilTheTargetIsSetAgain) {
    GC::Initialize();
    openRun();
    eng::GameObject* leader = run.scene->createObject("Leader");
    leader->transform().setPosition({0, 2, 0});
    GC::mincameraposy = -3;
    run.rig->setFollow(leader);
    frames(2);
    EXPECT_EQ(run.rig->follow(), leader);

    // The leader falls out of the map; the camera follows until it is below the lowest floor.
    leader->transform().setPosition({0, -30, 0});
    // The leader drops at once but the camera takes time to follow, so the loop waits for the
    // target to be let go. The limit of 240 frames, 4 s, ends the test if that never happens.
    for (int i = 0; i < 240 && run.rig->follow(); ++i)
        frames(1);
    EXPECT_EQ(run.rig->follow(), nullptr);
    float stoppedAt = run.rig->transform().position().y;
    EXPECT_LT(stoppedAt, -3.0f);
    // The leader is at -30, so a stop above -10 shows that the camera's own height triggers the
    // guard and that it lets go long before reaching the target.
    EXPECT_GT(stoppedAt, -10.0f) << "it stops soon after crossing the line";
    frames(10);
    EXPECT_FLOAT_EQ(run.rig->transform().position().y, stoppedAt) << "and stays where it is";

    // A new target below the line is dropped again at once.
    run.rig->setFollow(leader);
    // The camera still stands below the line, so a single frame must be enough to drop the target.
    frames(1);
    EXPECT_EQ(run.rig->follow(), nullptr);
}

} // namespace
