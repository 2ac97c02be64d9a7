// The window's drawing quality follows the machine: down when frames keep missing, up again when
// they have had room for a while, and a step up that had to be undone is tried later each time.
#include "engine/render/RenderQuality.h"
#include "engine/render/WindowDisplay.h"

#include <gtest/gtest.h>

namespace {

constexpr double kPeriod = 1.0 / 60;

// Feeds `frames` frames of `load` (work / period); returns how many changed the level.
int feed(eng::RenderQuality& q, int frames, double load) {
    int changes = 0;
    for (int i = 0; i < frames; ++i)
        changes += q.frame(load * kPeriod, kPeriod);
    return changes;
}

TEST(RenderQuality, MissedFramesGiveUpSupersamplingThenResolution) {
    eng::RenderQuality q(0);
    ASSERT_EQ(q.current().supersample, 2);
    EXPECT_EQ(feed(q, 8, 1.4), 1);
    EXPECT_EQ(q.current().supersample, 1) << "supersampling goes first";
    EXPECT_FLOAT_EQ(q.current().scale, 1.0f);
    feed(q, 600, 1.4);
    EXPECT_EQ(q.level(), eng::RenderQuality::levels().size() - 1)
        << "then resolution, to the floor";
    float last = 5;
    for (const auto& l : eng::RenderQuality::levels()) {
        EXPECT_LT(l.cost(), last) << "each level is cheaper than the one before";
        last = l.cost();
    }
}

TEST(RenderQuality, LoneSlowFramesChangeNothing) {
    eng::RenderQuality q(1);
    int changes = 0;
    for (int i = 0; i < 1200; ++i) // one frame in ten is slow: a map being laid, new text
        changes += q.frame((i % 10 == 0 ? 3.0 : 0.5) * kPeriod, kPeriod);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(q.level(), 1u);
}

TEST(RenderQuality, RoomStepsBackUpButNeverPastTheBest) {
    eng::RenderQuality q(1);
    feed(q, 8, 1.5);
    ASSERT_EQ(q.level(), 2u);
    feed(q, 60, 0.2);
    EXPECT_EQ(q.level(), 2u) << "not at once";
    feed(q, 300, 0.2);
    EXPECT_EQ(q.level(), 1u);
    feed(q, 3000, 0.05);
    EXPECT_EQ(q.level(), 1u) << "a machine that may not supersample never does";
    feed(q, 300, 0.7);
    EXPECT_EQ(q.level(), 1u) << "frames that fit stay where they are";
}

TEST(RenderQuality, AStepUpThatFailsWaitsLongerEachTime) {
    eng::RenderQuality q(1);
    feed(q, 8, 1.5); // level 2
    auto framesToStepUp = [&] {
        int n = 0;
        while (q.level() == 2 && n < 100000) {
            q.frame(0.3 * kPeriod, kPeriod);
            ++n;
        }
        return n;
    };
    int first = framesToStepUp();
    feed(q, 8, 1.5); // the step up was too much: straight back down
    ASSERT_EQ(q.level(), 2u);
    int second = framesToStepUp();
    EXPECT_GE(second, first * 2 - 1);
}

TEST(SoftwareGl, TheProcessorRasterisersAreKnownByName) {
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer (swrast)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(eng::WindowDisplay::isSoftwareGl(c.renderer), c.software) << c.renderer;
}

} // namespace
