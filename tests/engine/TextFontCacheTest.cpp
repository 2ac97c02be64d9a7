// The font cache under pressure: a frame that needs more font sizes than the cache holds (labels
// that shrink to fit make many) keeps every font it is using open.
#include "engine/platform/Settings.h"
#include "engine/render/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFontCache, AFrameWithMoreSizesThanTheCacheHoldsKeepsItsFontsOpen) {
    eng::Text::defineSettings();
    ASSERT_TRUE(eng::Text::fontsAvailable()) << "the CJK font must be installed";
    eng::TextStyle style;
    style.outlineWidth = 3;
    // Each outlined line opens a fill and an outline font: 40 sizes are 80 fonts in one frame,
    // and each new fill font is the smallest (the first in the cache's order).
    for (int round = 0; round < 2; ++round)
        for (int px = 60; px > 20; --px) {
            style.size = float(px);
            const eng::TextBlock& b = eng::Text::layout("スコア " + std::to_string(px), style, 1);
            ASSERT_EQ(b.lines.size(), 1u);
            EXPECT_NE(b.lines[0].texture, 0u) << px;
        }
    eng::Text::endFrame();
    style.size = 33;
    EXPECT_NE(eng::Text::layout("あとのフレーム", style, 1).lines.at(0).texture, 0u);
    eng::Text::shutdown();
    eng::Settings::resetToDefaults();
}

} // namespace
