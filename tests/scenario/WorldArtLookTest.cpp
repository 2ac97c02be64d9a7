// Each map drawn as the run shows it: the four parallax layers, a floor, a cliff and a higher
// floor, the map's enemies walking, an obstacle, point stars and a friend crystal; and a sheet of
// goal gates, obstacles and effects. The pictures are there to be looked at (set
// PARTYLINE_SCREENSHOT_DIR to keep them); the checks make sure the landing edges read.
#include "content/Registry.h"
#include "content/art/world/WorldArt.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParallaxSpriteRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace art = content::art::world;
using eng::Color;
using eng::Vec2;

constexpr const char* kMapNames[art::kStageCount] = {"meadow", "swamp",   "cave",   "desert",
                                                     "snow",   "volcano", "forest", "castle"};

class WorldArtLook : public test::EngineFixture {
protected:
    void SetUp() override {
        test::EngineFixture::SetUp();
        content::registerLayers();
    }

    static void keep(const eng::Bitmap& shot, const std::string& name) {
        if (const char* dir = std::getenv("PARTYLINE_SCREENSHOT_DIR"); dir && *dir)
            shot.savePng((std::filesystem::path(dir) / name).string());
    }

    static eng::GameObject* place(eng::Scene& s, const std::string& name, Vec2 at, float scale = 1,
                                  float rotation = 0) {
        eng::GameObject* o = s.createObject(name);
        o->transform().setLocalPosition({at.x, at.y, 0});
        o->transform().setLocalScale({scale, scale, 1});
        o->transform().setLocalRotation(rotation);
        return o;
    }

    static void sprite(eng::Scene& s, eng::SpriteRef sp, Vec2 at, const char* layer,
                       float scale = 1, float rotation = 0) {
        auto* r = place(s, sp->name(), at, scale, rotation)->addComponent<eng::SpriteRenderer>(sp);
        r->setSortingLayerName(layer);
    }

    static void enemy(eng::Scene& s, int kind, Vec2 feet, float walkPhase, bool faceLeft) {
        const art::EnemyArt& e = art::enemyArt(kind);
        eng::GameObject* o = place(s, "Enemy", feet, e.scale);
        if (faceLeft) o->transform().setLocalScale({-e.scale, e.scale, 1});
        auto* sa = o->addComponent<eng::SkeletonAnimation>(e.skeleton);
        sa->setSortingLayerName("Enemy");
        auto* entry = sa->state().setAnimation(0, art::anim::Walk, true);
        entry->setTrackTime(e.walkCycle * walkPhase);
    }

    static void camera(eng::Scene& s, Vec2 centre, float halfHeight, Color background) {
        eng::GameObject* c = place(s, "Main Camera", centre);
        c->transform().setLocalPosition({centre.x, centre.y, -10});
        auto* cam = c->addComponent<eng::Camera>();
        cam->orthographicSize = halfHeight;
        cam->backgroundColor = background;
    }

    /// The run's view of one map: the leader would stand at x = 12.5 on the first floor's top
    /// (y = 1.5), the camera 7.5 ahead and 3 above it with a half-height of 8.
    static void buildMap(eng::Scene& s, int stage) {
        camera(s, {20, 4.5f}, 8, art::skyColor(stage));
        background(s, stage);
        mapContents(s, stage);
    }

    /// The end of a map: the goal segment with its gate and crystal after a cliff.
    static void buildGoal(eng::Scene& s, int stage) {
        camera(s, {36, 5.5f}, 8, art::skyColor(stage));
        background(s, stage);
        sprite(s, art::floorSegment(stage, 1, 24, 3), {6, 0}, "Floor");
        sprite(s, art::floorSegment(stage, 3, 30, 3), {43, 1}, "Floor");
        sprite(s, art::goalGate(stage), {43, 2.5f}, "Default");
        auto* crystal = place(s, "FriendCrystal", {43, 2.5f})
                            ->addComponent<eng::SkeletonAnimation>(art::friendCrystalSkeleton());
        crystal->setSortingLayerName("Item");
        crystal->state().setAnimation(0, "Idle", true);
        const std::vector<int>& kinds = art::stageEnemies(stage);
        enemy(s, kinds.front(), {33.5f, 2.5f}, 0.5f, true);
        sprite(s, art::pointStar(), {26.0f, 7.0f}, "Item", 0.8f, 12);
        sprite(s, art::pointStar(), {27.4f, 7.8f}, "Item", 0.8f, -20);
    }

    static void background(eng::Scene& s, int stage) {
        for (int layer = 0; layer < art::kBackgroundLayerCount; ++layer)
            for (int i = 0; i < art::kSheetsPerLayer[layer]; ++i) {
                eng::SpriteRef sheet = art::backgroundSheet(stage, layer, i);
                auto* r = place(s, sheet->name(),
                                {art::kSheetSpacing[layer] * float(i), art::kLayerY[layer]})
                              ->addComponent<eng::ParallaxSpriteRenderer>(
                                  sheet, art::kLayerParallax[layer]);
                r->setSortingLayerName("Background");
                r->setSortingOrder(layer);
            }
    }

    static void mapContents(eng::Scene& s, int stage) {
        // A middle segment, a cliff of 10, a long segment one step higher.
        sprite(s, art::floorSegment(stage, 1, 24, 3), {6, 0}, "Floor");
        sprite(s, art::floorSegment(stage, 0, 40, 3), {48, 1}, "Floor");

        const std::vector<int>& kinds = art::stageEnemies(stage);
        enemy(s, kinds[0], {15.5f, 1.5f}, 0.1f, true);
        enemy(s, kinds.back(), {32.5f, 2.5f}, 0.6f, true);
        if (kinds.size() > 2) enemy(s, kinds[1], {6.8f, 1.5f}, 0.35f, false);
        const art::ObstacleArt& ob = art::obstacleArt(stage, stage % art::obstacleCount(stage));
        sprite(s, ob.sprite, {29.6f, 2.5f}, "Enemy", ob.scale);

        sprite(s, art::pointStar(), {21.2f, 5.6f}, "Item", 0.8f, 12);
        sprite(s, art::pointStar(), {22.8f, 6.6f}, "Item", 0.8f, -20);
        sprite(s, art::pointStar(), {24.0f, 5.0f}, "Item", 0.8f, 40);
        auto* crystal = place(s, "FriendCrystal", {10.5f, 1.5f})
                            ->addComponent<eng::SkeletonAnimation>(art::friendCrystalSkeleton());
        crystal->setSortingLayerName("Item");
        crystal->state().setAnimation(0, "Idle", true);
    }
};

class WorldArtMap : public WorldArtLook, public ::testing::WithParamInterface<int> {};

TEST_P(WorldArtMap, FloorsReadAgainstTheirMap) {
    const int stage = GetParam();
    openScene(std::string("Look_") + kMapNames[stage], [&](eng::Scene& s) { buildMap(s, stage); });
    frames(1);
    const int W = 1280, H = 720;
    eng::Bitmap shot = eng::RenderSystem::capture(W, H);
    ASSERT_EQ(shot.width, W);
    keep(shot, std::string("world_") + kMapNames[stage] + ".png");

    // World to pixels: 16 units of height over 720 pixels, camera centre (20, 4.5).
    const float ppu = float(H) / 16.0f;
    auto px = [&](Vec2 w) {
        return std::pair<int, int>{int(std::lround(float(W) * 0.5f + (w.x - 20) * ppu)),
                                   int(std::lround(float(H) * 0.5f - (w.y - 4.5f) * ppu))};
    };
    // The landing edge: just above the first floor's top there is no floor, just below it the
    // ink line and then the lip. Read as a strong change in brightness, on every map.
    auto lum = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    for (float x : {8.5f, 12.5f, 17.5f}) {
        auto [ax, ay] = px({x, 1.5f + 0.3f});
        auto [bx, by] = px({x, 1.5f - 0.03f});
        auto [lx, ly] = px({x, 1.5f - 0.16f});
        Color above = shot.at(ax, ay), edge = shot.at(bx, by), lip = shot.at(lx, ly);
        EXPECT_LT(lum(edge), 0.3f) << kMapNames[stage] << ": the top edge is inked at x " << x;
        EXPECT_GT(std::fabs(lum(lip) - lum(edge)), 0.25f)
            << kMapNames[stage] << ": the lip stands out from its outline at x " << x;
        (void)above;
    }
}

TEST_P(WorldArtMap, GoalGateStandsOnItsSegment) {
    const int stage = GetParam();
    openScene(std::string("Goal_") + kMapNames[stage], [&](eng::Scene& s) { buildGoal(s, stage); });
    frames(1);
    eng::Bitmap shot = eng::RenderSystem::capture(1280, 720);
    ASSERT_EQ(shot.width, 1280);
    keep(shot, std::string("world_goal_") + kMapNames[stage] + ".png");
}

INSTANTIATE_TEST_SUITE_P(EveryMap, WorldArtMap, ::testing::Range(0, art::kStageCount),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(kMapNames[i.param]);
                         });

TEST_F(WorldArtLook, GatesObstaclesAndEffectsSheet) {
    openScene("Sheet", [&](eng::Scene& s) {
        camera(s, {16, 9}, 9, Color::hex(0x2b3050));
        for (int st = 0; st < art::kStageCount; ++st) {
            float x = 2 + 4.2f * float(st);
            sprite(s, art::goalGate(st), {x * 1.0f, 11.0f}, "Floor", 0.6f);
            for (int i = 0; i < art::obstacleCount(st); ++i) {
                const art::ObstacleArt& ob = art::obstacleArt(st, i);
                sprite(s, ob.sprite, {x - 1.0f + 1.9f * float(i % 2), 7.5f - 2.4f * float(i / 2)},
                       "Enemy", ob.scale * 0.9f);
            }
        }
        // Effects caught in the middle of playing, and the crystal with its flash.
        int n = 0;
        for (art::Effect e : {art::Effect::HitBlue, art::Effect::HitPink, art::Effect::CrystalOpen,
                              art::Effect::MagicalSparkle}) {
            eng::GameObject* root = place(s, "Effect", {4 + 7.5f * float(n++), 1.8f});
            art::buildEffect(*root, e);
        }
    });
    frames(6);
    eng::Bitmap shot = eng::RenderSystem::capture(1280, 720);
    ASSERT_EQ(shot.width, 1280);
    keep(shot, "world_gates_obstacles_effects.png");
}

TEST_F(WorldArtLook, EveryEnemyWalking) {
    openScene("Enemies", [&](eng::Scene& s) {
        camera(s, {13, 6}, 6.5f, Color::hex(0x9fd0ff));
        float x = 1;
        for (int kind = 1; kind <= art::kEnemyKindCount; ++kind) {
            const art::EnemyArt& e = art::enemyArt(kind);
            int row = kind <= 9 ? 1 : 0;
            if (kind == 10) x = 1;
            x += e.size.x * 0.5f + 0.3f;
            enemy(s, kind, {x, 1.0f + 6.0f * float(row)}, 0.3f, false);
            x += e.size.x * 0.5f + 0.3f;
        }
        sprite(s, art::floorSegment(0, 0, 30, 1), {13, 6.5f}, "Floor");
        sprite(s, art::floorSegment(4, 0, 30, 1), {13, 0.5f}, "Floor");
    });
    frames(1);
    eng::Bitmap shot = eng::RenderSystem::capture(1280, 640);
    ASSERT_EQ(shot.width, 1280);
    keep(shot, "world_enemies.png");
}

} // namespace

namespace {

// Two blocks laid end to end with the seam's picture over their ends, as the warm-up lays them:
// the lip's lower edge keeps its dark outline in every column across the seam (a plain band
// there, with the lip's shadow under it, read as a slot in the ground). Pictures of the eight
// seams go to PARTYLINE_SCREENSHOT_DIR.
TEST_F(WorldArtLook, SeamsKeepTheLipsOutlineAcrossTheJoint) {
    for (int stage = 0; stage < art::kStageCount; ++stage) {
        openScene(std::string("Seam_") + kMapNames[stage], [&](eng::Scene& s) {
            sprite(s, art::floorSegment(stage, 1, 8, 3), {4, 0}, "Floor");
            sprite(s, art::floorSegment(stage, 2, 8, 3), {12, 0}, "Floor");
            auto* joint = place(s, "FloorJoint", {8, 0});
            auto* r = joint->addComponent<eng::SpriteRenderer>(art::floorJoint(stage, 3));
            r->setSortingLayerName("Floor");
            r->setSortingOrder(1);
            camera(s, {8, 0.5f}, 1.6f, Color::hex(0xff00ff));
        });
        frames(1);
        // 100 pixels a unit; the blocks' top (y 1.5) is row 60, the seam column 240.
        const int W = 480, H = 320;
        eng::Bitmap shot = eng::RenderSystem::capture(W, H);
        ASSERT_EQ(shot.width, W);
        keep(shot, std::string("seam_") + kMapNames[stage] + ".png");
        auto lum = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
        int bare = 0;
        for (int x = 240 - 130; x <= 240 + 130; ++x) {
            // Below the top's own outline, down to the deepest drip a lip has.
            bool inked = false;
            for (int y = 75; y <= 220 && !inked; ++y)
                inked = lum(shot.at(x, y)) < 0.16f;
            bare += !inked;
        }
        EXPECT_EQ(bare, 0) << kMapNames[stage] << ": columns across the seam without the outline";
    }
}

} // namespace
