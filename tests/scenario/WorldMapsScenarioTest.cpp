// The shipped world on all eight maps: the real map, segment, enemy, pickup and background
// templates, driven by a hand-moved party. Screenshots of each map go to
// PARTYLINE_SCREENSHOT_DIR when it is set (else the test's temporary folder).
#include "content/Module.h"
#include "content/Registry.h"
#include "content/art/world/WorldArt.h"
#include "content/world/WorldTemplates.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParallaxSpriteRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/state/GlobalController.h"
#include "game/world/BackgroundController.h"
#include "game/world/EnemyController.h"
#include "game/world/FloorObjectController.h"
#include "game/world/StageObjectController.h"
#include "support/ShotPath.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

using G = GlobalController;
using E = EnemyController;
using F = FloorObjectController;

using test::shotPath;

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
        EXPECT_GE(soc->obstacles.size(), 2u);
        EXPECT_EQ(soc->obstacles.size(), size_t(content::world::obstacleCount(stage)));
        for (const eng::Template* t : soc->obstacles)
            EXPECT_EQ(eng::Resources::load(t->name), t);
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

// Every shipped enemy kind, skeleton or sprite, knocked out on its own map: it leaves the party's
// layers, fades to nothing in 2.5 s and is gone at 3 s; its hit effect plays and removes itself.
TEST_F(WorldMaps, EveryKnockedOutKindFadesOutAndEveryEffectRemovesItself) {
    for (int stage = 0; stage < G::STAGE_COUNT; ++stage) {
        G::nowgamemode = G::MODE_GAME_PREPARE;
        openMap(stage);
        party->moveLeaderTo({-300, 0, 0});
        Laid first = lastLaid();
        int n = 0;
        const int* kinds = content::world::stageEnemies(stage, &n);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(content::world::enemyName(kinds[i]));
            eng::GameObject* obj =
                eng::instantiate(eng::Resources::load(std::string("World_Enemy_") +
                                                      content::world::enemyName(kinds[i])),
                                 {first.position.x, first.position.y + 1.5f, 0});
            eng::Ref<eng::GameObject> enemy = obj;
            auto* ec = obj->getComponent<E>();
            frames(10);
            ASSERT_TRUE(enemy) << "stands on its floor";
            EXPECT_TRUE(ec->sa || ec->sr);
            ec->damage(i % 2 ? E::DAMAGE_TRAMPLING : E::DAMAGE_ATTACK, obj->transform().position());
            eng::Ref<eng::GameObject> effect = scene->find(i % 2 ? "hit - pink 1" : "hit - blue 1");
            ASSERT_TRUE(effect);
            frames(153); // 2.55 s
            ASSERT_TRUE(enemy);
            EXPECT_EQ(ec->sa ? ec->sa->alpha() : ec->sr->color.a, 0.0f);
            EXPECT_FALSE(effect) << "the hit effect is over and gone";
            frames(30);
            EXPECT_FALSE(enemy);
        }
    }
    // The crystal's flash too.
    eng::Ref<eng::GameObject> flash =
        eng::instantiate(eng::Resources::load("World_CrystalFlash"), {0, 0, 0});
    frames(10);
    EXPECT_TRUE(flash);
    frames(150);
    EXPECT_FALSE(flash);
}

// The background covers the whole screen all along a run, on screens up to 21:9, with the run
// camera 7.5 units ahead of and 3 above the leader, whatever height the floor chain wanders to.
TEST_F(WorldMaps, BackgroundsCoverTheScreenAllAlongARun) {
    const float halfHeight = 8, halfWidth = halfHeight * 21.0f / 9.0f;
    for (int stage = 0; stage < G::STAGE_COUNT; ++stage) {
        SCOPED_TRACE(content::world::stageName(stage));
        G::nowgamemode = G::MODE_GAME_PREPARE;
        openMap(stage);
        float worst = 1e9f;
        for (float x = 0; x < 2400; x += 25.0f / 60.0f) {
            // The chain drifts up and down by whole steps over a map.
            const float y = 10.0f * std::sin(x / 300.0f);
            party->moveLeaderTo({x, y, 0});
            background->update();
            const eng::Vec2 cam{x + 7.5f, y + 3};
            for (auto& layer : background->backgroundobj) {
                float lo = 1e9f, hi = -1e9f, bottom = 1e9f, top = -1e9f;
                for (auto& sheet : layer->children()) {
                    auto* r = sheet->getComponentInChildren<eng::ParallaxSpriteRenderer>();
                    ASSERT_NE(r, nullptr);
                    eng::Bounds b = r->drawnBounds(cam);
                    lo = std::min(lo, b.min.x);
                    hi = std::max(hi, b.max.x);
                    bottom = std::min(bottom, b.min.y);
                    top = std::max(top, b.max.y);
                }
                worst = std::min({worst, cam.x - halfWidth - lo, hi - (cam.x + halfWidth)});
                if (layer == background->backgroundobj[0]) {
                    // The far layer carries the sky: it fills the screen top to bottom too.
                    EXPECT_LE(bottom, cam.y - halfHeight);
                    EXPECT_GE(top, cam.y + halfHeight);
                }
            }
        }
        EXPECT_GT(worst, 0.5f);
    }
}

// A map as the run shows it: the camera frames the leader a quarter from the left and 3 units
// below the centre, at the start of a segment that carries enemies, with a crystal and stars.
TEST_F(WorldMaps, ScreenshotOfEveryMapInPlay) {
    for (int stage = 0; stage < G::STAGE_COUNT; ++stage) {
        SCOPED_TRACE(content::world::stageName(stage));
        G::nowgamemode = G::MODE_GAME_PLAYING;
        G::nowgoalcnt = 6;
        G::nextstagemileage = 100000;
        openMap(stage);
        Laid target;
        for (int i = 0; i < 6 && !(target.foc && target.kind == F::LONG); ++i)
            target = layNext();
        const float top = target.position.y + 1.5f;
        const eng::Vec3 leader{target.position.x - target.halfWidth + 2, top, 0};
        party->moveLeaderTo({leader.x - 300, leader.y, 0}); // stop laying; keep the layout
        eng::instantiate(eng::Resources::load("World_FriendCrystal"), {leader.x + 5, top, 0});
        for (int i = 0; i < 3; ++i)
            eng::instantiate(eng::Resources::load("PointStar"),
                             {leader.x + 9 + float(i) * 0.7f, top + 0.5f, 0});
        frames(24); // enemies take a few steps, stars pop up and fall
        lookAt(leader);
        frames(1);
        ASSERT_TRUE(eng::RenderSystem::saveScreenshot(
            shotPath(std::string("world_") + content::world::stageName(stage) + ".png")));
    }
}

// Every figure of a map side by side on one of its floors, standing still: small and big kinds,
// both obstacles, the crystal, a star and the goal gate.
TEST_F(WorldMaps, ScreenshotOfEveryMapsFigures) {
    for (int stage = 0; stage < G::STAGE_COUNT; ++stage) {
        SCOPED_TRACE(content::world::stageName(stage));
        G::nowgamemode = G::MODE_GAME_PREPARE;
        openMap(stage);
        party->moveLeaderTo({-300, 0, 0});
        Laid first = lastLaid();
        const float top = first.position.y + 1.5f;
        float x = first.position.x - first.halfWidth + 3;
        int n = 0;
        const int* kinds = content::world::stageEnemies(stage, &n);
        std::vector<eng::GameObject*> figures;
        for (int i = 0; i < n; ++i, x += 4.5f)
            figures.push_back(
                eng::instantiate(eng::Resources::load(std::string("World_Enemy_") +
                                                      content::world::enemyName(kinds[i])),
                                 {x, top, 0}));
        for (int i = 0; i < content::world::obstacleCount(stage); ++i, x += 3.5f)
            figures.push_back(
                eng::instantiate(content::world::obstacleTemplate(stage, i), {x, top, 0}));
        for (eng::GameObject* f : figures)
            f->getComponent<E>()->movespeed = 0;
        eng::instantiate(eng::Resources::load("World_FriendCrystal"), {x, top, 0});
        eng::GameObject* star =
            eng::instantiate(eng::Resources::load("PointStar"), {x + 2.5f, top + 1, 0});
        star->getComponent<eng::Rigidbody2D>()->setGravityScale(0);
        star->getComponent<eng::Rigidbody2D>()->setVelocity({0, 0});
        frames(30);
        const float left = first.position.x - first.halfWidth + 1.5f, right = x + 3.5f;
        camera->orthographicSize = (right - left) / 2 / (16.0f / 9.0f) + 0.3f;
        camera->gameObject().transform().setPosition(
            {(left + right) / 2, top + camera->orthographicSize * 0.55f, -10});
        frames(1);
        ASSERT_TRUE(eng::RenderSystem::saveScreenshot(
            shotPath(std::string("figures_") + content::world::stageName(stage) + ".png")));
    }
}

} // namespace
