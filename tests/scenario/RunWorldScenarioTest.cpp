// The world inside the real run scene "MainGame", with the real party: the preparation run-up,
// and a whole demo run by the autopilot in which every segment laid is checked against the
// floor rules as it appears.
#include "content/world/WorldTemplates.h"

#if PARTYLINE_WORLD_CONTENT

#include "content/Module.h"
#include "content/Registry.h"
#include "content/autoplay/Autopilot.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/party/PartyController.h"
#include "game/state/GlobalController.h"
#include "game/world/BackgroundController.h"
#include "game/world/FloorObjectController.h"
#include "game/world/StageObjectController.h"
#include "support/EngineFixture.h"

#include <map>
#include <set>

namespace {

using G = GlobalController;
using F = FloorObjectController;

class RunWorld : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::registerLayers();
        content::registerAllModules();
        G::Initialize();
        for (int i : {0, 18, 19})
            G::characterlevel[size_t(i)] = 1;
    }
    void TearDown() override {
        content::autoplay::enable(false);
        EngineFixture::TearDown();
    }
    eng::Scene& scene() const { return *eng::SceneManager::activeScene(); }
    eng::GameObject* container(const char* name) const { return scene().find(name); }
    std::vector<F*> segments() const {
        std::vector<F*> out;
        if (eng::GameObject* floors = container("Floor"))
            for (auto& ch : floors->children())
                if (!ch->isDestroyed()) out.push_back(ch->getComponent<F>());
        return out;
    }
    static float halfWidth(F* f) { return f->getPbox()->bounds().extents().x; }
};

TEST_F(RunWorld, PreparationRunUpIsEmptyLongSegmentsEndToEndAndTheBackgroundKeepsUp) {
    G::nowgamemode = G::MODE_CHARACTER_SELECT;
    eng::SceneManager::loadNow("MainGame");
    ASSERT_EQ(G::nowgamemode, G::MODE_GAME_PREPARE);
    frames(60 * 16); // 16 s at running speed 12: past the nearest layer's recycling distance
    EXPECT_EQ(G::nowgamemode, G::MODE_GAME_PREPARE);
    auto* party = scene().find("PartyController")->getComponent<PartyController>();
    ASSERT_EQ(party->nowplayercnt, 1);
    EXPECT_GT(party->getPlayerPosition().x, 150.0f);

    std::vector<F*> laid = segments();
    // 16 s in: the first segments are over 100 behind and gone; the last three remain.
    ASSERT_GE(laid.size(), 3u);
    for (size_t i = 0; i < laid.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(laid[i]->floorindex, F::LONG);
        EXPECT_FALSE(laid[i]->appearenemy);
        EXPECT_FALSE(laid[i]->appearcrystal);
        if (i == 0) continue;
        eng::Vec3 a = laid[i - 1]->transform().position(), b = laid[i]->transform().position();
        EXPECT_NEAR(b.x, a.x + halfWidth(laid[i - 1]) + halfWidth(laid[i]), 1e-3f);
        EXPECT_NEAR(b.y, a.y - StageObjectController::FLOOR_HEIGHT_INTERVAL, 1e-4f);
    }
    EXPECT_TRUE(container("Enemy")->children().empty());
    EXPECT_TRUE(container("Obstacle")->children().empty());
    EXPECT_TRUE(container("FriendCrystal")->children().empty());

    eng::GameObject* bg = nullptr;
    for (auto& root : scene().roots())
        if (root->getComponent<BackgroundController>()) bg = root.get();
    ASSERT_NE(bg, nullptr);
    auto* bc = bg->getComponent<BackgroundController>();
    // The nearest layer's first sheet has jumped ahead, to the leader's height less one.
    eng::Vec3 sheet = bc->backgroundobj[3]->children()[0]->transform().position();
    EXPECT_FLOAT_EQ(sheet.x, 3 * 51.2f);
    // The leader stands on the run-up's tops (1.5, each segment 0.01 lower than the last).
    EXPECT_NEAR(sheet.y, party->getPlayerPosition().y - 1.0f, 0.1f);
}

// What a segment was when it was laid.
// The game state is read between frames, so a mode or mileage that changed in the very frame a
// segment was laid leaves that segment's rule open (`settled` false).
struct LaidSegment {
    int map = 0, goals = 0, kind = 0, indexOnMap = 0;
    bool enemy = false, crystal = false, playing = false, goalReached = false, settled = true;
};

TEST_F(RunWorld, EverySegmentOfAnAutoplayRunFollowsTheRules) {
    content::autoplay::enable(true);
    content::autoplay::prepareRun();
    eng::SceneManager::loadNow("MainGame");
    std::vector<LaidSegment> log;
    std::set<const F*> seen;
    int maps = 0, onMap = 0, maxGoals = 0, knockouts = 0;
    const eng::Scene* lastScene = nullptr;
    int lastMode = G::nowgamemode;
    bool lastReached = false;
    for (int f = 0; f < 60 * 150 && !content::autoplay::runFinished(); ++f) {
        frames(1);
        const bool reached = G::getnowstagemileage >= G::nextstagemileage;
        if (eng::SceneManager::activeScene() != lastScene) {
            lastScene = eng::SceneManager::activeScene();
            seen.clear();
            onMap = 0;
            if (scene().name() == "MainGame") ++maps;
        }
        maxGoals = std::max(maxGoals, G::nowgoalcnt);
        knockouts = std::max(knockouts, G::nowknockout);
        if (scene().name() != "MainGame") continue;
        for (F* s : segments()) {
            if (!seen.insert(s).second) continue;
            log.push_back({maps, G::nowgoalcnt, s->floorindex, onMap++, s->appearenemy,
                           s->appearcrystal, G::nowgamemode == G::MODE_GAME_PLAYING, reached,
                           lastMode == G::nowgamemode && lastReached == reached});
        }
        lastMode = G::nowgamemode;
        lastReached = reached;
    }
    ASSERT_FALSE(log.empty());
    std::map<int, int> playingOnMap;
    for (const LaidSegment& s : log) {
        SCOPED_TRACE("map " + std::to_string(s.map) + " segment " + std::to_string(s.indexOnMap));
        if (!s.settled) continue;
        if (s.indexOnMap == 0 || !s.playing) {
            // The map's first segment, and the run-up before play: long and empty.
            EXPECT_EQ(s.kind, F::LONG);
            EXPECT_FALSE(s.enemy || s.crystal);
            continue;
        }
        if (++playingOnMap[s.map] == 1 && s.goals <= 5) {
            EXPECT_EQ(s.kind, F::SHORT);
            EXPECT_TRUE(s.crystal && !s.enemy);
        } else if (s.goalReached) {
            EXPECT_EQ(s.kind, F::GOAL);
        } else {
            EXPECT_NE(s.kind, F::GOAL);
            EXPECT_TRUE(s.enemy);
        }
    }
    EXPECT_GE(maxGoals, 1) << "the demo clears at least the first map";
    EXPECT_GT(knockouts, 0);
}

} // namespace

#endif // PARTYLINE_WORLD_CONTENT
