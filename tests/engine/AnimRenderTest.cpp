// Skeletons, particles and the UI figure through the real renderer (offscreen): each shows up
// where it should, a mirrored skeleton included. Set PARTYLINE_SCREENSHOT_DIR to keep the PNG.
#include "AnimTestSkeleton.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>

namespace {

class AnimRender : public test::EngineFixture {};

bool near(const eng::Color& a, const eng::Color& b) {
    return std::fabs(a.r - b.r) < 0.05f && std::fabs(a.g - b.g) < 0.05f &&
           std::fabs(a.b - b.b) < 0.05f;
}

TEST_F(AnimRender, FiguresAndParticlesReachThePicture) {
    auto data = animtest::makeSkeleton();
    openScene("S", [&](eng::Scene& s) {
        auto* cam = s.createObject("Main Camera")->addComponent<eng::Camera>();
        cam->orthographicSize = 4.5f; // 9 units tall: 20 px per unit at 320 x 180
        cam->backgroundColor = {0.2f, 0.3f, 0.5f, 1};
        cam->transform().setPosition({0, 0, -10});

        s.createObject("Right")
            ->addComponent<eng::SkeletonAnimation>(data)
            ->transform()
            .setPosition({2, -2, 0});
        auto* left = s.createObject("Left")->addComponent<eng::SkeletonAnimation>(data);
        left->transform().setPosition({-2, -2, 0});
        left->transform().setLocalScale({-1, 1, 1});

        eng::ParticleSettings spot;
        spot.rateOverTime = 0;
        spot.bursts = {{0, 1}};
        spot.speed = 0;
        spot.size = 2;
        spot.lifetime = 10;
        spot.colorOverLifetime = eng::ColorGradient::constant({1, 1, 0, 1});
        s.createObject("Spark")->addComponent<eng::ParticleSystem>(spot)->transform().setPosition(
            {0, 3, 0});

        eng::GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<eng::Canvas>();
        eng::GameObject* card = s.createObject("Card", canvas);
        card->addComponent<eng::RectTransform>()->place({0, 1}, {0, 0}, {400, 400});
        auto* fig = card->addComponent<eng::SkeletonGraphic>(data);
        fig->setPixelsPerUnit(120);
        fig->color = {0, 0, 0, 1};
    });
    frames(2);
    eng::Bitmap shot = eng::RenderSystem::capture(320, 180, 1);
    ASSERT_EQ(shot.width, 320);
    if (const char* dir = std::getenv("PARTYLINE_SCREENSHOT_DIR"); dir && *dir)
        shot.savePng((std::filesystem::path(dir) / "anim.png").string());

    // World to pixels: x = 160 + 20 * wx, y = 90 - 20 * wy. A figure at (2, -2) has its body
    // square over x 2..3, y -1..0 and its arm reaching right from (2.5, -0.5).
    const eng::Color sky{0.2f, 0.3f, 0.5f, 1};
    EXPECT_TRUE(near(shot.at(205, 95), {1, 0, 0, 1})) << "body of the right figure";
    EXPECT_TRUE(near(shot.at(225, 100), {0, 1, 0, 1})) << "its arm, drawn over the body";
    EXPECT_TRUE(near(shot.at(115, 95), {1, 0, 0, 1})) << "mirrored body, left of its origin";
    EXPECT_TRUE(near(shot.at(95, 100), {0, 1, 0, 1})) << "mirrored arm reaching left";
    EXPECT_TRUE(near(shot.at(125, 95), sky)) << "nothing right of the mirrored figure";
    EXPECT_TRUE(near(shot.at(160, 30), {1, 1, 0, 1})) << "the spark's bright centre";
    EXPECT_TRUE(near(shot.at(160, 6), sky)) << "no further than its size";
    eng::Color rim = shot.at(160, 14);
    EXPECT_GT(rim.r, sky.r + 0.05f);
    EXPECT_LT(rim.r, 0.9f) << "the rim is soft";
    // UI: a black silhouette at the bottom-left corner (the canvas is 6 x the output).
    bool silhouette = false;
    for (int x = 30; x < 60; ++x)
        for (int y = 150; y < 178; ++y) {
            eng::Color c = shot.at(x, y);
            silhouette |= c.r < 0.05f && c.g < 0.05f && c.b < 0.05f;
        }
    EXPECT_TRUE(silhouette);
}

} // namespace

namespace {

// Figures and local particles are culled where they are drawn: one whose object lies off screen
// but is drawn on screen (a body shown between two physics steps) still shows, whole.
TEST_F(AnimRender, FiguresAreCulledWhereTheyAreDrawn) {
    auto data = animtest::makeSkeleton();
    eng::GameObject* fig = nullptr;
    eng::GameObject* spark = nullptr;
    openScene("S", [&](eng::Scene& s) {
        auto* cam = s.createObject("Main Camera")->addComponent<eng::Camera>();
        cam->orthographicSize = 4.5f; // 16 x 9 units at 320 x 180
        cam->backgroundColor = {0.2f, 0.3f, 0.5f, 1};
        cam->transform().setPosition({0, 0, -10});
        fig = s.createObject("Runner");
        fig->addComponent<eng::SkeletonAnimation>(data);
        fig->transform().setPosition({12, -2, 0});

        eng::ParticleSettings spot;
        spot.space = eng::SimulationSpace::Local;
        spot.rateOverTime = 0;
        spot.bursts = {{0, 1}};
        spot.speed = 0;
        spot.size = 2;
        spot.lifetime = 10;
        spot.colorOverLifetime = eng::ColorGradient::constant({1, 1, 0, 1});
        spark = s.createObject("Spark");
        spark->addComponent<eng::ParticleSystem>(spot);
        spark->transform().setPosition({-12, 3, 0});
    });
    frames(2);
    fig->setDrawShift({-10, 0});  // drawn at (2, -2)
    spark->setDrawShift({12, 0}); // drawn at (0, 3)
    eng::Bitmap shot = eng::RenderSystem::capture(320, 180, 1);
    EXPECT_TRUE(near(shot.at(205, 95), {1, 0, 0, 1})) << "its body, where it is drawn";
    EXPECT_TRUE(near(shot.at(225, 100), {0, 1, 0, 1})) << "its arm";
    EXPECT_TRUE(near(shot.at(160, 30), {1, 1, 0, 1})) << "a spark that moves with its emitter";
}

} // namespace
