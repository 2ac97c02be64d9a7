// The shipped run scene in-process: its inputs through the play buttons and the pause panel, and
// screenshots of the heads-up display, a party of four on two maps, fights on three maps and
// magical mode, the seams of blocks laid end to end, and the leader's place in windows from 9:16
// to 21:9. Set PARTYLINE_SCREENSHOT_DIR to keep the PNGs for a look.
#include "content/Module.h"
#include "content/Registry.h"
#include "content/autoplay/Autopilot.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/party/PartyController.h"
#include "game/party/PlayerControllerParent.h"
#include "game/run/MainGameController.h"
#include "game/state/GlobalController.h"
#include "support/EngineFixture.h"
#include "support/ShotPath.h"
#include "support/TempDataDir.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using GC = GlobalController;

using test::shotPath;

class RunScene : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::registerLayers();
        content::registerAllModules();
        // A player who has the whole roster, starting a run from the home screen.
        GC::Initialize();
        for (auto& level : GC::characterlevel)
            level = 1;
    }
    void TearDown() override {
        content::autoplay::enable(false);
        eng::Time::setTimeScale(1);
        EngineFixture::TearDown();
    }

    void loadRun() {
        eng::SceneManager::loadNow("MainGame");
        frames(1);
    }
    /// A later map of a run: the party of `members` carried over, the quest sending the run to
    /// `stage`, `goals` maps cleared so far.
    void loadLaterMap(GC::STAGE stage, std::vector<int> members, int goals) {
        GC::nowgamemode = GC::MODE_GAME_STAGECLEAR;
        GC::questnum = int(stage); // a place quest: the run goes to that map
        GC::questparam = 2;
        GC::questreward = 100;
        GC::nowgoalcnt = goals;
        GC::nowmovespeed = std::min(GC::DEFAULT_MOVESPEEED + float(goals), GC::MAX_MOVESPEED);
        for (size_t i = 0; i < members.size(); ++i)
            GC::partymemberid[i] = members[i];
        GC::nowplayercnt = int(members.size());
        loadRun();
        ASSERT_EQ(GC::nowstage, stage);
    }
    PartyController* party() const {
        eng::GameObject* o = eng::GameObject::find("PartyController");
        return o ? o->getComponent<PartyController>() : nullptr;
    }
    PlayerControllerParent* leader() const {
        PartyController* p = party();
        return p ? p->member(p->nowplayercnt - 1) : nullptr;
    }
    /// Runs frames until `done` or `limit` frames passed; whether it came true.
    bool runUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    void shoot(const std::string& name) {
        eng::Bitmap shot = eng::RenderSystem::capture(1920, 1080);
        ASSERT_EQ(shot.width, 1920);
        ASSERT_TRUE(shot.savePng(shotPath(name)));
    }
};

TEST_F(RunScene, RetryFromThePausePanelOnTheThirdMapStartsANewRunThatWaitsForPlayToStart) {
    testsupport::TempDataDir dir;
    loadLaterMap(GC::Cave, {0, 4}, 2);
    GC::getstarcnt = 57;
    frames(30);
    ASSERT_EQ(GC::nowgamemode, GC::MODE_GAME_PLAYING);
    ASSERT_TRUE(eng::UiSystem::tap("onPauseButtonPressed"));
    frames(2);
    ASSERT_TRUE(eng::UiSystem::tap("onRetryButtonPressed"));
    frames(2);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(GC::nowgamemode, GC::MODE_GAME_PREPARE);
    EXPECT_EQ(GC::nowgoalcnt, 0);
    EXPECT_EQ(GC::getstarcnt, 0) << "the stars won so far are lost";
    EXPECT_EQ(GC::nextstagemileage, 300);
    EXPECT_EQ(GC::nowplayercnt, 0);
    ASSERT_NE(party(), nullptr);
    EXPECT_EQ(party()->nowplayercnt, 1) << "the chosen character alone";
    eng::GameObject* mark = eng::GameObject::find("questnewtext");
    EXPECT_NE(mark, nullptr) << "a new quest";
}

TEST_F(RunScene, OnALaterMapThePlayButtonsAreInvisibleButATapStillJumps) {
    loadLaterMap(GC::Meadow, {2}, 1);
    frames(10);
    eng::GameObject* jump = eng::GameObject::find("pushJumpButton");
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(jump->getComponent<eng::Image>()->color.a, 0.0f);
    ASSERT_NE(leader(), nullptr);
    ASSERT_EQ(leader()->jumpcnt, 0);
    ASSERT_TRUE(eng::UiSystem::tap("pushJumpButton"));
    EXPECT_EQ(leader()->jumpcnt, 1);
    frames(1);
    EXPECT_GT(leader()->transform().position().y, 1.5f) << "it takes off";
}

// Physics steps at 50 Hz under 60 Hz frames: one frame in six has no step, so the leader's
// transform advances by 0, 1 or 2 steps a frame. What the player sees must not: the leader is
// drawn between its last two steps and the view follows it there.
TEST_F(RunScene, OnScreenTheRunAdvancesEvenlyThoughFramesFallBetweenPhysicsSteps) {
    loadLaterMap(GC::Meadow, {2}, 1);
    frames(40); // the camera settles on the running leader
    ASSERT_EQ(GC::nowgamemode, GC::MODE_GAME_PLAYING);
    eng::GameObject* camera = eng::GameObject::find("Main Camera");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(leader(), nullptr);
    eng::GameObject& runner = leader()->gameObject();
    struct Sample {
        float at, drawn, cameraDrawn;
    };
    std::vector<Sample> samples;
    for (int i = 0; i < 36; ++i) {
        frames(1);
        samples.push_back({runner.transform().position().x,
                           runner.transform().position().x + runner.drawShiftInHierarchy().x,
                           camera->transform().position().x + camera->drawShiftInHierarchy().x});
    }
    const float perFrame =
        (samples.back().drawn - samples.front().drawn) / float(samples.size() - 1);
    ASSERT_GT(perFrame, 0.15f) << "the leader runs";
    float stepMin = 1e9f, stepMax = -1e9f;
    for (size_t i = 1; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        const float step = samples[i].at - samples[i - 1].at;
        stepMin = std::min(stepMin, step);
        stepMax = std::max(stepMax, step);
        EXPECT_NEAR(samples[i].drawn - samples[i - 1].drawn, perFrame, perFrame * 0.03f);
        EXPECT_NEAR(samples[i].cameraDrawn - samples[i - 1].cameraDrawn, perFrame,
                    perFrame * 0.05f);
        EXPECT_NEAR(samples[i].drawn - samples[i].cameraDrawn,
                    samples[i - 1].drawn - samples[i - 1].cameraDrawn, perFrame * 0.05f)
            << "the leader holds its place on screen";
    }
    EXPECT_LT(stepMin, perFrame * 0.5f) << "some frames have no physics step";
    EXPECT_GT(stepMax, perFrame * 1.1f);
}

TEST_F(RunScene, ScreenshotOfTheHeadsUpDisplayOnTheFirstFrames) {
    loadRun();
    frames(12);
    EXPECT_EQ(GC::nowgamemode, GC::MODE_GAME_PREPARE);
    shoot("run_hud_first_frames.png");
}

TEST_F(RunScene, ScreenshotsOfAPartyOfFourOnTwoMaps) {
    struct Map {
        GC::STAGE stage;
        const char* file;
    } maps[] = {{GC::Snow, "run_party_of_four_snow.png"},
                {GC::Volcano, "run_party_of_four_volcano.png"}};
    // The autopilot keeps the party going until the map's banner has gone.
    content::autoplay::enable(true);
    for (const Map& m : maps) {
        loadLaterMap(m.stage, {3, 7, 12, 5}, 3);
        frames(200);
        ASSERT_NE(party(), nullptr);
        EXPECT_EQ(party()->nowplayercnt, 4);
        shoot(m.file);
    }
}

TEST_F(RunScene, ScreenshotsOfAFightOnThreeMapsAndOfMagicalMode) {
    content::autoplay::enable(true);
    struct Map {
        GC::STAGE stage;
        std::vector<int> party;
        const char* file;
    } maps[] = {{GC::Meadow, {0, 9}, "run_fight_meadow.png"},
                {GC::Desert, {1, 6, 16}, "run_fight_desert.png"},
                {GC::Catsle, {11, 13, 8, 10}, "run_fight_castle.png"}};
    for (const Map& m : maps) {
        loadLaterMap(m.stage, m.party, 4);
        GC::nowknockout = 0;
        // The autopilot fights; the picture is taken just after its first knock-out.
        frames(180);
        ASSERT_TRUE(runUntil([] { return GC::nowknockout > 0; }, 60 * 20)) << m.file;
        frames(4);
        shoot(m.file);
    }

    loadLaterMap(GC::Forest, {14, 15, 17}, 5);
    frames(180);
    GC::magicalpower = GC::maxmagicalpower;
    ASSERT_TRUE(runUntil([] { return GC::magicalmode; }, 120)) << "the pilot takes the offer";
    frames(3);
    shoot("run_magical_flash.png");
    frames(37);
    EXPECT_TRUE(GC::magicalmode);
    EXPECT_GT(GC::addmovespeed, 0.0f);
    shoot("run_magical_mode.png");
}

} // namespace

namespace {

class RunSceneAspects : public RunScene {};

// From a portrait phone to an ultrawide monitor: the leader stands at the same place of the frame
// the HUD is laid out on, with at least the 16:9 view ahead of it, the HUD and the buttons on
// screen, nothing of the HUD over the leader, and the full-window layers over the whole window.
TEST_F(RunSceneAspects, TheLeaderKeepsItsPlaceAndItsViewAheadFromPortraitToUltrawide) {
    content::autoplay::enable(true);
    loadLaterMap(GC::Meadow, {0, 4, 9, 12}, 2);
    frames(240);
    PlayerControllerParent* lead = leader();
    ASSERT_NE(lead, nullptr);
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    const eng::Vec3 feet = lead->transform().position();
    const eng::Vec2 wide{1920, 1080};
    const eng::Vec2 place = cam->worldToCanvas(feet, wide);
    const float ahead = cam->viewBounds(wide).max.x - feet.x;
    EXPECT_GT(ahead, 19.0f) << "the 16:9 view ahead of the leader";

    struct Aspect {
        const char* name;
        int w, h;
    } aspects[] = {
        {"9x16", 720, 1280}, {"4x3", 1440, 1080}, {"16x9", 1920, 1080}, {"21x9", 2520, 1080}};
    const char* hud[] = {"MileagePanel",   "QuestBox",         "onPauseButtonPressed",
                         "mileagetext",    "getpointstartext", "magicalgauge",
                         "pushJumpButton", "pushAttackButton"};
    for (const Aspect& a : aspects) {
        SCOPED_TRACE(a.name);
        eng::Vec2 size{float(a.w), float(a.h)};
        eng::Vec2 at = cam->worldToCanvas(feet, size);
        EXPECT_NEAR(at.x, place.x, 1.0f) << "the leader keeps its place";
        EXPECT_NEAR(at.y, place.y, 1.0f);
        EXPECT_GE(cam->viewBounds(size).max.x - feet.x, ahead - 0.01f) << "and its view ahead";
        eng::Letterbox box = eng::Letterbox::fit(size);
        eng::Vec2 head = cam->worldToCanvas(feet + eng::Vec3{0, 3.0f, 0}, size);
        for (const char* name : hud) {
            eng::GameObject* o = eng::GameObject::find(name);
            ASSERT_NE(o, nullptr) << name;
            auto* rt = o->getComponent<eng::RectTransform>();
            ASSERT_NE(rt, nullptr) << name;
            eng::Rect r = rt->canvasBounds();
            eng::Vec2 lo = box.toOutput({r.x, r.y}), hi = box.toOutput({r.x + r.w, r.y + r.h});
            EXPECT_TRUE(lo.x >= 0 && lo.y >= 0 && hi.x <= size.x && hi.y <= size.y)
                << name << " on screen";
            if (o->activeInHierarchy()) {
                EXPECT_FALSE(r.contains(at) || r.contains(head)) << name << " over the leader";
            }
        }
        // The pause panel's shade and the magical flash cover the whole window, bars and all.
        for (const char* name : {"PausePanel", "MagicalPowerFlash"}) {
            eng::GameObject* o = eng::SceneManager::activeScene()->find(name, true);
            ASSERT_NE(o, nullptr) << name;
            eng::Rect r = o->getComponent<eng::RectTransform>()->canvasBounds();
            eng::Vec2 lo = box.toOutput({r.x, r.y}), hi = box.toOutput({r.x + r.w, r.y + r.h});
            EXPECT_TRUE(lo.x <= 0 && lo.y <= 0 && hi.x >= size.x && hi.y >= size.y)
                << name << " covers the window: " << lo.x << "," << lo.y << " to " << hi.x << ","
                << hi.y;
        }
        eng::Bitmap shot = eng::RenderSystem::capture(a.w, a.h);
        ASSERT_EQ(shot.width, a.w);
        ASSERT_TRUE(shot.savePng(shotPath(std::string("run_aspect_") + a.name + ".png")));
    }
}

} // namespace

namespace {

/// Each laid segment's seam picture: whether it shows, and whether the next segment abuts.
struct Seam {
    bool shown = false, abuts = false;
};
std::vector<Seam> seams() {
    std::vector<Seam> out;
    eng::GameObject* map = nullptr;
    if (eng::GameObject* g = eng::GameObject::find("MainGameController"))
        if (auto* c = g->getComponent<MainGameController>()) map = c->stageobj.get();
    eng::GameObject* floors = map ? map->findChild("Floor") : nullptr;
    if (!floors) return out;
    const auto& list = floors->children();
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        eng::GameObject* joint = list[i]->findChild("FloorJoint");
        auto* a = list[i]->getComponent<eng::Collider2D>();
        auto* b = list[i + 1]->getComponent<eng::Collider2D>();
        if (!joint || !a || !b) continue;
        Seam s;
        s.shown = joint->getComponent<eng::SpriteRenderer>()->enabled();
        s.abuts = std::fabs(b->bounds().min.x - a->bounds().max.x) < 0.05f;
        out.push_back(s);
    }
    return out;
}

// Blocks laid end to end (the warm-up) draw as one ground across their seam; at a cliff the
// block's end stays as it is.
TEST_F(RunScene, SeamsOfBlocksLaidEndToEndAreDrawnOverAndCliffEdgesAreNot) {
    loadRun(); // the warm-up: the party runs on blocks laid end to end
    frames(200);
    std::vector<Seam> warmUp = seams();
    ASSERT_GE(warmUp.size(), 1u);
    for (const Seam& s : warmUp) {
        EXPECT_TRUE(s.abuts);
        EXPECT_TRUE(s.shown);
    }
    content::autoplay::enable(true);
    loadLaterMap(GC::Swamp, {0}, 2); // in play: cliffs between the blocks
    frames(400);
    std::vector<Seam> play = seams();
    int cliffs = 0;
    for (const Seam& s : play) {
        EXPECT_EQ(s.shown, s.abuts);
        cliffs += !s.abuts;
    }
    EXPECT_GE(cliffs, 1);
}

} // namespace
