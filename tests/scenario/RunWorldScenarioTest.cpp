// The world inside the real run scene "MainGame", with the real party: the preparation run-up,
// and a run from map to map in which every segment laid is checked against the floor rules as
// it appears.
#include "content/Module.h"
#include "content/Registry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/party/PartyController.h"
#include "game/state/GlobalController.h"
#include "game/world/BackgroundController.h"
#include "game/world/FloorObjectController.h"
#include "game/world/StageObjectController.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <map>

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

    // The chain reaches one segment past the leader; those 100 units behind it are gone.
    std::vector<F*> laid = segments();
    ASSERT_GE(laid.size(), 3u);
    EXPECT_GT(laid.back()->transform().position().x, party->getPlayerPosition().x);
    EXPECT_GT(laid.front()->transform().position().x, party->getPlayerPosition().x - 100 - 20);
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
    float top = laid.front()->getPbox()->bounds().max.y;
    EXPECT_NEAR(sheet.y, top - 1, 0.1f);
}

// What a segment was when it was laid.
// The game state is read between frames, so a mode or mileage that changed in the very frame a
// segment was laid leaves that segment's rule open (`settled` false).
struct LaidSegment {
    int map = 0, goals = 0, kind = 0, indexOnMap = 0;
    bool enemy = false, crystal = false, playing = false, goalReached = false, settled = true;
};

// A run held in magical mode from the start (as after a stage clear): the ground closes up, so
// the party runs from map to map through the goal gates on its own, and every segment laid on
// the way is checked against the rules as it appears.
TEST_F(RunWorld, ARunHeldInMagicalModeGoesThroughTheGoalGatesMapAfterMap) {
    G::nowgamemode = G::MODE_GAME_STAGECLEAR;
    eng::SceneManager::loadNow("MainGame");
    ASSERT_EQ(G::nowgamemode, G::MODE_GAME_PLAYING);
    std::vector<LaidSegment> log;
    // Handles, not addresses: a new segment may take the memory of one removed behind the party.
    std::vector<eng::Ref<F>> seen;
    int maps = 0, onMap = 0;
    float lastY = 0;
    const eng::Scene* lastScene = nullptr;
    bool lastReached = false;
    for (int f = 0; f < 60 * 90 && G::nowgoalcnt < 2; ++f) {
        G::magicalmode = true;
        G::magicalpower = G::maxmagicalpower;
        frames(1);
        ASSERT_NE(G::nowgamemode, G::MODE_GAME_GAMEOVER) << "frame " << f;
        const bool reached = G::getnowstagemileage >= G::nextstagemileage;
        if (eng::SceneManager::activeScene() != lastScene) {
            lastScene = eng::SceneManager::activeScene();
            seen.clear();
            onMap = 0;
            ++maps;
        }
        for (F* s : segments()) {
            if (std::any_of(seen.begin(), seen.end(), [s](const eng::Ref<F>& r) { return r == s; }))
                continue;
            seen.push_back(s);
            log.push_back({maps, G::nowgoalcnt, s->floorindex, onMap++, s->appearenemy,
                           s->appearcrystal, true, reached, lastReached == reached});
            // Laid end to end while the mode lasts.
            eng::Vec3 p = s->transform().position();
            EXPECT_FLOAT_EQ(s->transform().rotation(), 0.0f);
            if (onMap > 1) {
                EXPECT_NEAR(p.y, lastY - StageObjectController::FLOOR_HEIGHT_INTERVAL, 1e-4f);
            }
            lastY = p.y;
        }
        lastReached = reached;
    }
    EXPECT_EQ(G::nowgoalcnt, 2);
    EXPECT_EQ(maps, 2); // the second clear ends the loop before its reload
    for (const LaidSegment& s : log) {
        SCOPED_TRACE("map " + std::to_string(s.map) + " segment " + std::to_string(s.indexOnMap));
        if (!s.settled) continue;
        if (s.indexOnMap == 0) {
            EXPECT_EQ(s.kind, F::LONG);
            EXPECT_FALSE(s.enemy || s.crystal);
        } else if (s.indexOnMap == 1) {
            EXPECT_EQ(s.kind, F::SHORT);
            EXPECT_TRUE(s.crystal && !s.enemy);
        } else if (s.goalReached) {
            EXPECT_EQ(s.kind, F::GOAL);
            EXPECT_TRUE(s.crystal && !s.enemy);
        } else {
            EXPECT_NE(s.kind, F::GOAL);
            EXPECT_TRUE(s.enemy && !s.crystal);
        }
    }
}

} // namespace
