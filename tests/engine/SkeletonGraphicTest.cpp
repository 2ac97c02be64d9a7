// The UI figure: drawn through the canvas the right way up at its anchor, tinted as a whole
// (black: a silhouette), animated with game time like the world skeleton.
#include "AnimTestSkeleton.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace {

class SkeletonFigure : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::Scene& s = openScene("CharacterSelect");
        eng::GameObject* canvas = s.createObject("Canvas");
        canvas->addComponent<eng::Canvas>();
        card = s.createObject("Card0", canvas);
        // A 200 x 300 card whose top-left corner is at (200, 350) on the canvas: its bottom
        // edge's middle is (300, 650).
        card->addComponent<eng::RectTransform>()->place({0, 0}, {200, 350}, {200, 300});
        figure = card->addComponent<eng::SkeletonGraphic>(animtest::makeSkeleton());
        figure->setPixelsPerUnit(50);
    }
    eng::DrawList draw() {
        eng::DrawList list;
        eng::UiSystem::layout();
        eng::UiSystem::draw(list);
        return list;
    }
    eng::GameObject* card = nullptr;
    eng::SkeletonGraphic* figure = nullptr;
};

TEST_F(SkeletonFigure, StandsOnItsAnchorTheRightWayUp) {
    eng::DrawList list = draw();
    ASSERT_FALSE(list.vertices().empty());
    // The body square spans skeleton y 1..2, x 0..1: 50..100 px above the card's bottom edge,
    // from its middle to the right.
    float minX = 1e9f, maxY = -1e9f, minY = 1e9f;
    for (auto& v : list.vertices()) {
        if (!(v.color == eng::Color{1, 0, 0, 1})) continue;
        minX = std::min(minX, v.pos.x);
        minY = std::min(minY, v.pos.y);
        maxY = std::max(maxY, v.pos.y);
    }
    EXPECT_NEAR(minX, 300, 1e-3);
    EXPECT_NEAR(maxY, 600, 1e-3) << "skeleton y 1 is 50 px above the bottom edge";
    EXPECT_NEAR(minY, 550, 1e-3) << "skeleton up is screen up";
}

TEST_F(SkeletonFigure, BlackTintMakesASilhouetteAndWhiteRestoresIt) {
    figure->color = {0, 0, 0, 1};
    eng::DrawList dark = draw();
    ASSERT_FALSE(dark.vertices().empty());
    for (auto& v : dark.vertices()) {
        EXPECT_EQ(v.color.r + v.color.g + v.color.b, 0.0f);
        EXPECT_EQ(v.color.a, 1.0f);
    }
    figure->color = {1, 1, 1, 1};
    bool coloured = false;
    eng::DrawList lit = draw();
    for (auto& v : lit.vertices())
        coloured |= v.color == eng::Color{1, 0, 0, 1};
    EXPECT_TRUE(coloured);
}

TEST_F(SkeletonFigure, SwitchesBetweenRunAndIdleAtTheirSpeeds) {
    eng::TrackEntry* run = figure->state().setAnimation(0, "Run", true);
    run->setTimeScale(2.0f);
    frames(15);
    EXPECT_NEAR(figure->state().current(0)->trackTime(), 0.5f, 1e-3);
    figure->state().setAnimation(0, "Idle", true)->setTimeScale(1.0f);
    frames(30);
    EXPECT_EQ(figure->state().current(0)->animationName(), "Idle");
    EXPECT_NEAR(figure->state().current(0)->trackTime(), 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(figure->skeleton().pose().bones[1].rotation, 180);
}

} // namespace
