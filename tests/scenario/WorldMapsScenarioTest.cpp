// The shipped world on all eight maps: the real map, segment, enemy, pickup and background
// templates, driven by a hand-moved party. Screenshots of each map go to
// PARTYLINE_SCREENSHOT_DIR when it is set (else the test's temporary folder).
#include "content/world/WorldTemplates.h"

#if PARTYLINE_WORLD_CONTENT

#include "content/Module.h"
#include "content/Registry.h"
#include "content/art/world/WorldArt.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/state/GlobalController.h"
#include "game/world/BackgroundController.h"
#include "game/world/EnemyController.h"
#include "game/world/FloorObjectController.h"
#include "game/world/StageObjectController.h"
#include "support/WorldFixture.h"

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

using G = GlobalController;
using E = EnemyController;
using F = FloorObjectController;

std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("PARTYLINE_SCREENSHOT_DIR");
    std::filesystem::path base = dir && *dir ? dir : ::testing::TempDir();
    return (base / name).string();
}

class WorldMaps : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        content::registerAllModules();
        eng::PhysicsWorld::setDefaultGravity({0, -24});
    }
    void TearDown() override {
        eng::PhysicsWorld::setDefaultGravity({0, -9.81f});
        WorldFixture::TearDown();
    }

    // The map and its background in a world with the party at the first segment's start.
    void openMap(int stage) {
        G::nowstage = G::STAGE(stage);
        openWorld({0, 1.5f, 0});
        eng::GameObject* cam = scene->createObject("Main Camera");
        camera = cam->addComponent<eng::Camera>();
        camera->orthographicSize = 8;
        camera->backgroundColor = content::art::world::skyColor(stage);
        background =
            eng::instantiateIn(*scene, eng::Resources::load(std::string("StageBackground_") +
                                                            content::world::stageName(stage)))
                ->getComponent<BackgroundController>();
        eng::GameObject* map = eng::instantiateIn(
            *scene, eng::Resources::load(std::string("Stage_") + content::world::stageName(stage)));
        soc = map->getComponent<StageObjectController>();
    }
    void lookAt(eng::Vec3 leader) {
        camera->gameObject().transform().setPosition({leader.x + 6, leader.y + 3, -10});
    }
    std::set<int> kindsOnMap(int stage) {
        int n = 0;
        const int* kinds = content::world::stageEnemies(stage, &n);
        return std::set<int>(kinds, kinds + n);
    }

    eng::Camera* camera = nullptr;
    BackgroundController* background = nullptr;
};

TEST_F(WorldMaps, EveryMapLaysItsChainAndCarriesItsOwnEnemies) {
    for (int stage = 0; stage < G::STAGE_COUNT; ++stage) {
        SCOPED_TRACE(content::world::stageName(stage));
        G::nowgamemode = G::MODE_GAME_PLAYING;
        G::nowgoalcnt = 6;
        G::nextstagemileage = 100000;
        openMap(stage);
        ASSERT_NE(soc, nullptr);
        ASSERT_EQ(soc->floorobjects.size(), 4u);
        Laid first = lastLaid();
        EXPECT_EQ(first.kind, F::LONG);
        EXPECT_FLOAT_EQ(first.position.x - first.halfWidth / 2, 0.0f);
        EXPECT_FLOAT_EQ(first.halfWidth, 20.0f);
        for (int i = 0; i < 12; ++i)
            layNext();
        std::set<int> kinds;
        for (eng::GameObject* e : contents("Enemy")) {
            auto* ec = e->getComponent<E>();
            ASSERT_NE(ec, nullptr);
            EXPECT_EQ(e->tag(), "Enemy");
            kinds.insert(ec->enemyname);
            EXPECT_TRUE(ec->sa || ec->sr);
        }
        for (int k : kinds)
            EXPECT_TRUE(kindsOnMap(stage).count(k)) << k;
        EXPECT_EQ(kinds, kindsOnMap(stage)); // a dozen segments show every kind of the map
        for (eng::GameObject* o : contents("Obstacle")) {
            EXPECT_EQ(o->tag(), "Obstacle");
            EXPECT_EQ(o->getComponent<E>()->enemyname, E::Obstacle);
        }
        ASSERT_NE(background, nullptr);
        int sheets = 0;
        for (auto& layer : background->backgroundobj)
            sheets += int(layer->children().size());
        EXPECT_EQ(sheets, 10);
    }
}

TEST_F(WorldMaps, EnemiesWalkTheirFloorsWithoutFallingOff) {
    for (int stage = 0; stage < G::STAGE_COUNT; ++stage) {
        SCOPED_TRACE(content::world::stageName(stage));
        G::nowgamemode = G::MODE_GAME_PLAYING;
        G::nowgoalcnt = 6;
        G::nextstagemileage = 100000;
        openMap(stage);
        for (int i = 0; i < 3; ++i)
            layNext();
        party->moveLeaderTo({-200, 0, 0}); // out of the way: nothing more is laid
        std::vector<std::pair<eng::Ref<eng::GameObject>, float>> walkers;
        for (eng::GameObject* e : contents("Enemy"))
            walkers.push_back({e, e->transform().position().y});
        ASSERT_FALSE(walkers.empty());
        frames(60 * 12);
        for (auto& [e, startY] : walkers) {
            ASSERT_TRUE(e);
            EXPECT_GT(e->transform().position().y, startY - 1.2f) << e->name();
        }
    }
}

TEST_F(WorldMaps, ScreenshotOfEveryMap) {
    for (int stage = 0; stage < G::STAGE_COUNT; ++stage) {
        SCOPED_TRACE(content::world::stageName(stage));
        G::nowgamemode = G::MODE_GAME_PLAYING;
        G::nowgoalcnt = 11; // goal segments with enemies, crystals on even counts
        G::nextstagemileage = 100000;
        openMap(stage);
        for (int i = 0; i < 4; ++i)
            layNext();
        // Stand the leader on the second laid segment and drop some stars before it.
        Laid at = lastLaid();
        eng::Vec3 leader{at.position.x - at.halfWidth - 14, at.position.y, 0};
        party->moveLeaderTo({-500, 0, 0});
        for (int i = 0; i < 3; ++i)
            eng::instantiate(eng::Resources::load("PointStar"),
                             {leader.x + 4 + float(i), leader.y + 3, 0});
        frames(20);
        lookAt({at.position.x - 8, at.position.y, 0});
        frames(1);
        ASSERT_TRUE(eng::RenderSystem::saveScreenshot(
            shotPath(std::string("world_") + content::world::stageName(stage) + ".png")));
    }
}

} // namespace

#endif // PARTYLINE_WORLD_CONTENT
