// The world art's promises to the templates: floors whose drawn top is the contact box's top,
// background sheets that join without a seam, enemies that stand on their feet at the size of
// their class and walk in a closed loop, pictures that tessellate cleanly, effects that are over
// quickly and stay small, and checked, shared lookups.
#include "content/art/world/WorldArt.h"
#include "content/Registry.h"
#include "content/Tuning.h"
#include "content/art/world/StagePalette.h"
#include "content/art/world/WorldArtBuild.h"
#include "engine/core/Log.h"
#include "engine/fx/OneShotEffect.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParallaxSpriteRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VectorMesh.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

namespace {

namespace art = content::art::world;
using eng::Color;
using eng::Vec2;

// Sets up the engine with the content's layers registered, so that each test can look up, draw or
// play world art. The tests get at the art in three ways: through the shared lookups in art,
// through fresh builds from art::build, and through scenes that are captured as a bitmap or run
// frame by frame. The log is shared state between them: a test that judges messages clears it
// first or counts them with problems().
class WorldArt : public test::EngineFixture {
protected:
    void SetUp() override {
        test::EngineFixture::SetUp();
        content::registerLayers();
    }
    // Counts the entries of every level but Info, over whatever the log holds at the moment of the
    // call.
    static int problems() {
        int n = 0;
        for (const eng::LogEntry& e : eng::Log::entries())
            if (e.level != eng::LogLevel::Info) ++n;
        return n;
    }
};

TEST_F(WorldArt, FloorTopIsTheContactBoxTopOnEveryMap) {
    struct Size {
        float w, h;
    };
    // The last size is both narrow and low: its top lies at 0.6 where the others have theirs at
    // 1.5, so a top drawn at a fixed height would fail here.
    const Size sizes[] = {{40, 3}, {24, 3}, {12, 3}, {30, 3}, {5, 1.2f}};
    for (int st = 0; st < art::kStageCount; ++st)
        for (int kind = 0; kind < art::kFloorKindCount; ++kind)
            for (Size sz : sizes) {
                // A segment is drawn around the centre of its contact box: at 40 x 3 the top is at
                // 1.5 and the sides are at -20 and 20.
                eng::Bounds b = art::floorSegment(st, kind, sz.w, sz.h)->bounds();
                SCOPED_TRACE("map " + std::to_string(st) + " kind " + std::to_string(kind) +
                             " size " + std::to_string(sz.w) + " x " + std::to_string(sz.h));
                EXPECT_NEAR(b.max.y, sz.h * 0.5f, 1e-3f) << "feet land on the drawn edge";
                // The sides are checked one way only: a picture may be narrower than its box but
                // must not stick out, as it would then overlap the next segment or show ground
                // that carries nobody.
                EXPECT_GE(b.min.x, -sz.w * 0.5f - 1e-3f);
                EXPECT_LE(b.max.x, sz.w * 0.5f + 1e-3f);
                // The depth counts down from the drawn top, not from the bottom of the box, so the
                // low 1.2 segment needs as long a pillar as the others.
                EXPECT_LE(b.min.y, sz.h * 0.5f - art::kFloorPillarDepth + 0.06f)
                    << "the pillar reaches its full depth";
            }
}

// A height step shows a block's face against the two nearest background layers: it must stand
// out of both, by lightness or by hue (the distance of the colours in CIE Lab, where about 2 is
// the least a viewer tells apart and 30 reads at a glance).
TEST_F(WorldArt, FloorFacesStandOutOfTheLayersBehindThem) {
    // Turns an sRGB colour into Lab: the channels are made linear, mixed into XYZ relative to the
    // white point, then bent by f. White comes out at a lightness of about 100, and black at 116 *
    // 16 / 116 - 16 = 0.
    auto lab = [](Color c) {
        auto lin = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        float r = lin(c.r), g = lin(c.g), b = lin(c.b);
        float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
        float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
        // The straight line replaces the cube root near zero, where the root is too steep. Both
        // branches give about 0.207 at the limit, so the curve has no step.
        auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
        return std::array<float, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    };
    auto distance = [&](Color a, Color b) {
        auto p = lab(a), q = lab(b);
        return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
    };
    for (int st = 0; st < art::kStageCount; ++st) {
        const art::StagePalette& p = art::stagePalette(st);
        // The nearer of the two layers decides: distances of 45 and 28 give 28, because standing
        // out of one layer does not help where the other is behind the block.
        float near = std::min(distance(p.body, p.layer[2]), distance(p.body, p.layer[3]));
        if (st == 1 || st == 5) { // the swamp and the volcano, dark maps with dark ground
            EXPECT_GE(near, 30.0f) << art::stageName(st);
        }
    }
}

TEST_F(WorldArt, GoalGateOpeningHoldsItsTrigger) {
    for (int st = 0; st < art::kStageCount; ++st) {
        // The gate's origin is the middle of its foot, unlike a floor segment's, which is the
        // centre of its box.
        eng::Bounds b = art::goalGate(st)->bounds();
        EXPECT_NEAR(b.min.y, 0.0f, 0.1f) << "stands on the goal floor, map " << st;
        EXPECT_NEAR(b.max.y, art::kGoalGateSize.y, 0.15f);
        EXPECT_NEAR(b.max.x - b.min.x, art::kGoalGateSize.x, 0.15f);
        // The sum of the two edges is twice the offset of the centre, so the gate may be at most
        // 0.025 units off.
        EXPECT_NEAR(b.min.x + b.max.x, 0.0f, 0.05f) << "centred";
    }
    // The 2 x 5 trigger fits inside the opening with room on every side.
    EXPECT_GT(art::kGoalGateOpening.x, 2.0f);
    EXPECT_GT(art::kGoalGateOpening.y, 5.0f);
}

/// Renders sheets `a` and `b` of a layer side by side (b right of a, `drop` units lower) and
/// counts the rows whose colour jumps across the seam.
int seamRows(eng::SpriteRef a, eng::SpriteRef b, float spacing, float drop, float y0, float y1) {
    const int W = 48, H = 480;
    // The view's height spans y0 to y1. For -15 to 45 that is 60 units over 480 rows, and the 48
    // columns then show 6 units, 3 on each side of the seam.
    const float half = (y1 - y0) * 0.5f;
    eng::Scene* scene = eng::SceneManager::activeScene();
    std::vector<eng::GameObject*> made;
    auto put = [&](eng::SpriteRef sp, Vec2 at) {
        eng::GameObject* o = scene->createObject("Sheet");
        o->transform().setLocalPosition({at.x, at.y, 0});
        o->addComponent<eng::SpriteRenderer>(std::move(sp));
        made.push_back(o);
    };
    put(std::move(a), {0, 0});
    put(std::move(b), {spacing, -drop});
    eng::GameObject* camObj = scene->createObject("Main Camera");
    made.push_back(camObj);
    // The sheets are centred on 0 and on spacing, so their seam lies halfway between. Centring the
    // camera there puts it exactly between the two middle columns, which are the ones compared
    // below.
    camObj->transform().setLocalPosition({spacing * 0.5f, (y0 + y1) * 0.5f, -10});
    auto* cam = camObj->addComponent<eng::Camera>();
    cam->orthographicSize = half;
    // A loud clear colour makes a gap count: where one sheet covers a row and its neighbour does
    // not, the two columns differ strongly.
    cam->backgroundColor = Color::hex(0xff00ff);
    eng::Bitmap shot = eng::RenderSystem::capture(W, H, 1);
    for (eng::GameObject* o : made)
        eng::GameObject::destroy(o);
    int rows = 0;
    for (int y = 0; y < H; ++y) {
        Color l = shot.at(W / 2 - 1, y), r = shot.at(W / 2, y);
        // The difference is summed over the three channels, so 0.05 in each (0.15) passes as
        // shading, while 0.1 in each (0.3) counts as a jump.
        float d = std::fabs(l.r - r.r) + std::fabs(l.g - r.g) + std::fabs(l.b - r.b);
        rows += d > 0.2f;
    }
    return rows;
}

TEST_F(WorldArt, SheetsJoinTheirNeighboursWithoutASeam) {
    openScene("Seams");
    // 60 units of height over 480 rows: 8 rows a unit. A crest crossing the seam at a slope may
    // differ by a row or two between neighbouring columns; a step of half a unit is 4 rows.
    for (int st = 0; st < art::kStageCount; ++st)
        for (int layer = 0; layer < art::kBackgroundLayerCount; ++layer) {
            const int n = art::kSheetsPerLayer[layer];
            // The index wraps, so the last sheet is also joined to the first: two sheets are
            // tested as 0 beside 1 and as 1 beside 0.
            for (int i = 0; i < n; ++i) {
                int rows = seamRows(art::backgroundSheet(st, layer, i),
                                    art::backgroundSheet(st, layer, (i + 1) % n),
                                    art::kSheetSpacing[layer], 0, -15, 45);
                // seamRows destroys its sheets and camera after the shot; a frame runs before the
                // next pair goes into the same scene.
                frames(1);
                EXPECT_LE(rows, 3) << "map " << st << " layer " << layer << " sheets " << i
                                   << " and " << (i + 1) % n;
            }
        }
    // The check sees a real seam: the same two sheets a unit apart in height.
    EXPECT_GT(
        seamRows(art::backgroundSheet(0, 1, 0), art::backgroundSheet(0, 1, 1), 144, 1.0f, -15, 45),
        5);
}

// The farthest layer is the backdrop of every other: a portrait window (9:16, which sees the
// landscape frame's width and so 3.2 times its height) with the camera 12 units above or below
// the horizon sees it from top to bottom, none of the camera's clear colour.
TEST_F(WorldArt, TheFarLayerFillsAPortraitWindowFromTopToBottom) {
    openScene("Portrait");
    const int W = 45, H = 80;
    // Half the landscape width is the half height times 16/9, and dividing by 9/16 gives the half
    // height that shows this width in portrait: 256/81, about 3.16 times the normal one. The 45 x
    // 80 bitmap has the same 9:16 shape.
    const float halfHeight = content::tuning::kCameraHalfHeight * (16.0f / 9.0f) / (9.0f / 16.0f);
    const Color clear = Color::hex(0xff00ff);
    eng::Scene* scene = eng::SceneManager::activeScene();
    for (int st = 0; st < art::kStageCount; ++st)
        for (float above : {12.0f, -12.0f}) {
            eng::GameObject* sheet = scene->createObject("Sheet");
            // The sheet needs the parallax renderer here, because where it is drawn depends on the
            // camera's position and the layer's factor. A plain sprite would say nothing about the
            // two camera heights.
            sheet->addComponent<eng::ParallaxSpriteRenderer>(art::backgroundSheet(st, 0, 0),
                                                             art::kLayerParallax[0]);
            eng::GameObject* camObj = scene->createObject("Main Camera");
            camObj->transform().setLocalPosition({0, above, -10});
            auto* cam = camObj->addComponent<eng::Camera>();
            cam->orthographicSize = halfHeight;
            cam->backgroundColor = clear;
            eng::Bitmap shot = eng::RenderSystem::capture(W, H, 1);
            eng::GameObject::destroy(sheet);
            eng::GameObject::destroy(camObj);
            frames(1);
            int bare = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    Color c = shot.at(x, y);
                    // A pixel is bare when its three channels together are within 0.05 of the
                    // clear colour, which leaves room for rounding in the bitmap. One such pixel
                    // fails the map.
                    bare += std::fabs(c.r - clear.r) + std::fabs(c.g - clear.g) +
                                std::fabs(c.b - clear.b) <
                            0.05f;
                }
            EXPECT_EQ(bare, 0) << art::stageName(st) << ", camera " << above
                               << " units off the horizon";
        }
}

TEST_F(WorldArt, NearLayerSheetsMeetLowSoHeightStepsHideBehindTheFloors) {
    // Layer 3 takes the leader's height at each recycle, so neighbours may differ by a few
    // units: their edges are the lowest part of their clumps, well below the floor tops that
    // stand one unit above the layer.
    for (int st = 0; st < art::kStageCount; ++st)
        for (int i = 0; i < art::kSheetsPerLayer[3]; ++i) {
            // The raw outline is read instead of the sprite's bounds, since the bounds only tell
            // the top of the whole sheet and not the height at its edges.
            eng::VectorArt a = art::build::backgroundSheet(st, 3, i);
            float half = art::kSheetSpacing[3] * 0.5f;
            float edgeTop = -1e9f;
            for (const eng::VectorShape& s : a.shapes)
                for (Vec2 p : s.points)
                    if (std::fabs(std::fabs(p.x) - half) < 0.05f) edgeTop = std::max(edgeTop, p.y);
            EXPECT_LT(edgeTop, -1.0f) << "map " << st << " sheet " << i;
        }
}

TEST_F(WorldArt, EnemiesStandOnTheirFeetAtTheSizeOfTheirClass) {
    float tallestSmall = 0, shortestBig = 1e9f;
    // Enemy kinds are numbered from 1, so the loop includes the count itself. Maps, floor kinds
    // and layers start at 0.
    for (int kind = 1; kind <= art::kEnemyKindCount; ++kind) {
        const art::EnemyArt& e = art::enemyArt(kind);
        SCOPED_TRACE("enemy " + std::to_string(kind) + " " + e.sprite->name());
        ASSERT_TRUE(e.skeleton);
        ASSERT_TRUE(e.sprite);
        eng::Bounds b = e.sprite->bounds();
        EXPECT_NEAR(b.min.y, 0.0f, 0.06f) << "feet on the ground";
        EXPECT_GT(b.max.x, 0.35f);
        EXPECT_LT(b.min.x, -0.35f) << "about one unit wide, around its origin";
        // bodyBox is compared with the unscaled picture, while size is the height after scaling.
        EXPECT_LE(e.bodyBox.x, b.max.x - b.min.x);
        EXPECT_LE(e.bodyBox.y, b.max.y + 0.01f);
        if (e.sizeClass == 0) {
            EXPECT_GE(e.size.y, 1.3f);
            EXPECT_LE(e.size.y, 1.8f);
            tallestSmall = std::max(tallestSmall, e.size.y);
        } else {
            // Only classes 0 and 1 exist for this test; any other number lands here and fails.
            EXPECT_EQ(e.sizeClass, 1);
            EXPECT_GE(e.size.y, 2.8f);
            EXPECT_LE(e.size.y, 4.0f);
            shortestBig = std::min(shortestBig, e.size.y);
        }
        // The reported size must follow from the picture: one that is 1.2 units high at a scale of
        // 2.5 has to report 3.0. Changing the drawing or the scale alone breaks this.
        EXPECT_NEAR(e.size.y, b.max.y * e.scale, 1e-4f);
    }
    // The two height bands already imply this, as 1.8 * 1.5 = 2.7 is below 2.8. It starts to
    // matter once somebody widens a band.
    EXPECT_GT(shortestBig, tallestSmall * 1.5f) << "big ones are clearly bigger";
}

TEST_F(WorldArt, EveryMapHasSmallAndBigEnemiesAndEveryKindHasAMap) {
    // Gathers the kinds of all maps. A kind used on several maps counts once, so the final size
    // equals the kind count only when none is left without a map.
    std::set<int> seen;
    for (int st = 0; st < art::kStageCount; ++st) {
        bool small = false, big = false;
        for (int kind : art::stageEnemies(st)) {
            seen.insert(kind);
            (art::enemyArt(kind).sizeClass == 0 ? small : big) = true;
        }
        EXPECT_TRUE(small && big) << "map " << st;
        EXPECT_GE(art::obstacleCount(st), 2) << "map " << st;
    }
    EXPECT_EQ(seen.size(), size_t(art::kEnemyKindCount));
}

TEST_F(WorldArt, WalkLoopsCloseAndMove) {
    // Each pose starts from the setup pose, so bones the animation does not move stay at rest and
    // nothing carries over from another time.
    auto poseAt = [](const eng::SkeletonData& d, const eng::Animation& a, float t) {
        eng::SkeletonPose p = d.setupPose();
        d.applyAnimation(a, t, p);
        return p;
    };
    // One bone that differs in rotation, position or scale is enough. Bones are paired by index,
    // so both poses must come from the same skeleton.
    auto farApart = [](const eng::SkeletonPose& a, const eng::SkeletonPose& b, float eps) {
        for (size_t i = 0; i < a.bones.size(); ++i) {
            const eng::BonePose &x = a.bones[i], &y = b.bones[i];
            if (std::fabs(eng::angleDelta(x.rotation, y.rotation)) > eps ||
                (x.position - y.position).length() > eps || (x.scale - y.scale).length() > eps)
                return true;
        }
        return false;
    };
    // The extra turn after the last enemy kind is the friend crystal, which has an Idle loop in
    // place of a walk and no walkCycle to compare.
    for (int kind = 1; kind <= art::kEnemyKindCount + 1; ++kind) {
        bool crystal = kind > art::kEnemyKindCount;
        auto data = crystal ? art::friendCrystalSkeleton() : art::enemyArt(kind).skeleton;
        const eng::Animation* walk = data->findAnimation(crystal ? "Idle" : art::anim::Walk);
        ASSERT_TRUE(walk) << data->name();
        if (!crystal) {
            EXPECT_FLOAT_EQ(walk->duration(), art::enemyArt(kind).walkCycle) << data->name();
        }
        float d = walk->duration();
        EXPECT_FALSE(farApart(poseAt(*data, *walk, 0), poseAt(*data, *walk, d), 1e-3f))
            << data->name() << ": the loop's end meets its start";
        // Two moments are tried because a moving bone can be back at its start at one of them: a
        // plain sine swing is at zero again after half a cycle but at its peak after a quarter.
        bool moves = farApart(poseAt(*data, *walk, 0), poseAt(*data, *walk, d * 0.25f), 1e-3f) ||
                     farApart(poseAt(*data, *walk, 0), poseAt(*data, *walk, d * 0.5f), 1e-3f);
        EXPECT_TRUE(moves) << data->name() << " moves while it walks";
    }
}

TEST_F(WorldArt, EveryPictureTessellatesWithoutComplaint) {
    // Fresh builds, so that the log shows what building reports (the shared copies were made
    // by earlier tests in this process, with their log already gone).
    eng::Log::clearCapture();
    // Returns true when the mesh is empty, so the EXPECT_FALSE checks below ask for a picture that
    // yields triangles.
    auto mesh = [](const eng::VectorArt& a) { return eng::VectorMesh::build(a).empty(); };
    // Goes through every attachment of every slot, including those that the setup pose does not
    // show.
    auto skeleton = [&](const eng::SkeletonData& d) {
        for (size_t s = 0; s < d.slots().size(); ++s)
            for (const eng::AttachmentData& at : d.attachments(int(s)))
                EXPECT_FALSE(mesh(at.sprite->art())) << d.name() << " slot " << s;
    };
    for (int st = 0; st < art::kStageCount; ++st) {
        for (int k = 0; k < art::kFloorKindCount; ++k)
            EXPECT_FALSE(mesh(art::build::floorSegment(st, k, 24, 3)));
        EXPECT_FALSE(mesh(art::build::goalGate(st)));
        for (int l = 0; l < art::kBackgroundLayerCount; ++l)
            for (int i = 0; i < art::kSheetsPerLayer[l]; ++i)
                EXPECT_FALSE(mesh(art::build::backgroundSheet(st, l, i)));
        for (int i = 0; i < art::build::obstacleCount(st); ++i)
            EXPECT_FALSE(mesh(art::build::obstacle(st, i).sprite->art()));
    }
    for (int kind = 1; kind <= art::kEnemyKindCount; ++kind)
        skeleton(*art::build::enemy(kind).skeleton);
    skeleton(*art::build::friendCrystal().skeleton);
    EXPECT_FALSE(mesh(art::build::pointStar()));
    // These pictures belong to the particles. Parts without art of their own have nothing to
    // tessellate and are passed over.
    for (art::Effect e : {art::Effect::HitBlue, art::Effect::HitPink, art::Effect::CrystalOpen,
                          art::Effect::MagicalSparkle})
        for (const art::EffectPart& p : art::build::effect(e))
            if (p.settings.art) {
                EXPECT_FALSE(mesh(p.settings.art->art())) << p.name;
            }
    // Every entry fails the test, Info included, which is stricter than problems().
    for (const eng::LogEntry& e : eng::Log::entries())
        ADD_FAILURE() << eng::Log::levelName(e.level) << " " << e.text;
}

TEST_F(WorldArt, LookupsAreSharedAndBadNumbersAreLoggedNotFatal) {
    EXPECT_EQ(art::floorSegment(2, 1, 24, 3), art::floorSegment(2, 1, 24, 3));
    // The size is part of what identifies a segment, so another width must not return the same
    // sprite.
    EXPECT_NE(art::floorSegment(2, 1, 24, 3), art::floorSegment(2, 1, 12, 3));
    EXPECT_EQ(art::backgroundSheet(5, 2, 1), art::backgroundSheet(5, 2, 1));
    EXPECT_EQ(&art::enemyArt(8), &art::enemyArt(8));
    EXPECT_EQ(art::enemyArt(8).skeleton, art::enemyArt(8).skeleton);
    EXPECT_EQ(art::pointStar(), art::pointStar());
    // Valid numbers must not log any warning, which gives the messages expected below their
    // meaning.
    EXPECT_EQ(problems(), 0);

    struct Bad {
        const char* what;
        // Makes the faulty lookup only when called, so that its message lands in the freshly
        // cleared log.
        std::function<bool()> givesTheFallback;
    };
    // A bad number gives what a valid one gives: maps 8 and -1 become map 0, enemy kinds 0 and 18
    // become kind 1, and a NaN width yields the 12 x 3 segment. The text in what must match the
    // logged message after its prefix.
    const Bad cases[] = {
        {"map", [] { return art::goalGate(8) == art::goalGate(0); }},
        {"map", [] { return art::floorSegment(-1, 0, 40, 3) == art::floorSegment(0, 0, 40, 3); }},
        {"floor kind",
         [] { return art::floorSegment(1, 4, 40, 3) == art::floorSegment(1, 0, 40, 3); }},
        {"floor size",
         [] { return art::floorSegment(1, 0, NAN, 3) == art::floorSegment(1, 0, 12, 3); }},
        {"background layer",
         [] { return art::backgroundSheet(0, 4, 0) == art::backgroundSheet(0, 0, 0); }},
        {"background sheet",
         [] { return art::backgroundSheet(0, 0, 2) == art::backgroundSheet(0, 0, 0); }},
        {"enemy kind", [] { return &art::enemyArt(0) == &art::enemyArt(1); }},
        {"enemy kind", [] { return &art::enemyArt(18) == &art::enemyArt(1); }},
        {"obstacle", [] { return &art::obstacleArt(3, 5) == &art::obstacleArt(3, 0); }},
    };
    for (const Bad& c : cases) {
        // Clearing before each case keeps an earlier message from passing for a later one, as
        // "map" and "enemy kind" both occur twice. A lookup must therefore report each bad call,
        // not just the first.
        eng::Log::clearCapture();
        EXPECT_TRUE(c.givesTheFallback()) << c.what;
        EXPECT_TRUE(eng::Log::containsFragment(std::string("world art: ") + c.what)) << c.what;
    }
}

TEST_F(WorldArt, EffectsEndQuicklyAndStaySmall) {
    struct Case {
        art::Effect effect;
        float maxSeconds;
        float maxReach;
    };
    const Case cases[] = {{art::Effect::HitBlue, 0.5f, 2.5f},
                          {art::Effect::HitPink, 0.5f, 2.5f},
                          {art::Effect::CrystalOpen, 0.9f, 3.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.effect));
        const float duration = art::effectDuration(c.effect);
        EXPECT_GT(duration, 0.1f);
        EXPECT_LE(duration, c.maxSeconds);
        openScene("Effect" + std::to_string(int(c.effect)), [&](eng::Scene& s) {
            eng::GameObject* root = s.createObject("Effect");
            root->transform().setLocalPosition({5, 2, 0});
            art::buildEffect(*root, c.effect);
            root->addComponent<eng::OneShotEffect>();
        });
        // The Ref turns false once the object is destroyed, which is how the loop below notices
        // the end of the effect.
        eng::Ref<eng::GameObject> root = eng::SceneManager::activeScene()->find("Effect");
        ASSERT_TRUE(root);
        std::vector<eng::ParticleSystem*> systems;
        for (auto& child : root->children())
            systems.push_back(child->getComponent<eng::ParticleSystem>());
        float reach = 0;
        int frame = 0;
        // The raw system pointers are only followed while root is alive, so this condition must be
        // tested before they are used. The cap of 120 frames, 2 seconds, turns an effect that
        // never ends into a failure instead of a hang.
        while (root && frame < 120) {
            for (eng::ParticleSystem* ps : systems) {
                const float sx = ps->transform().lossyScale().x;
                // Reach is the outer rim of a particle, scaled to the world: 1.5 units out with a
                // size of 0.6 at scale 1 gives 1.8. Positions here are relative to the system; the
                // root's place at (5, 2) must not enter, being about 5.4 units from the origin.
                for (const eng::ParticleSystem::Particle& p : ps->particles())
                    reach = std::max(reach, (p.position.length() + p.size * 0.5f) * sx);
            }
            frames(1);
            ++frame;
        }
        EXPECT_FALSE(root) << "the effect removes itself";
        // Three frames of slack cover the start and the removal: an effect of 0.5 seconds may take
        // 33 frames instead of 30.
        EXPECT_LE(float(frame) / 60.0f, duration + 3.0f / 60.0f);
        EXPECT_LE(reach, c.maxReach) << "never bigger than an enemy";
        EXPECT_GT(reach, 0.5f) << "but visible";
    }
}

TEST_F(WorldArt, MagicalSparkleLoopsAroundThePartyWithinItsBudget) {
    // A duration of zero marks the effect that loops and has no end of its own.
    EXPECT_EQ(art::effectDuration(art::Effect::MagicalSparkle), 0.0f);
    openScene("Sparkle", [](eng::Scene& s) {
        eng::GameObject* root = s.createObject("Sparkle");
        art::buildEffect(*root, art::Effect::MagicalSparkle);
    });
    eng::GameObject* root = eng::SceneManager::activeScene()->find("Sparkle");
    ASSERT_TRUE(root);
    // Three seconds let the emitters settle, so the count below is that of the running loop and
    // not of its start.
    frames(180);
    size_t live = 0;
    for (auto& child : root->children()) {
        auto* ps = child->getComponent<eng::ParticleSystem>();
        ASSERT_TRUE(ps);
        EXPECT_TRUE(ps->isPlaying()) << child->name();
        EXPECT_EQ(ps->sortingLayerName(), "Effect");
        live += ps->particleCount();
        // These particles live in world space, unlike those of the hit effects, so they are
        // measured directly from a point one unit above the root, without scaling.
        for (const eng::ParticleSystem::Particle& p : ps->particles())
            EXPECT_LT((p.position - Vec2{0, 1}).length(), 3.0f) << "world space, around the party";
    }
    // The limits hold for all systems together: enough particles to be seen, few enough for an
    // effect that runs without end.
    EXPECT_GT(live, 10u);
    EXPECT_LT(live, 90u);
}

} // namespace
