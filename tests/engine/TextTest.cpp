// Text layout: line breaking (Japanese included), sizes and the run cache's upkeep.
#include "engine/render/Text.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/TextureStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TextLayout : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Text::defineSettings();
        ASSERT_TRUE(eng::Text::fontsAvailable()) << "the CJK font must be installed";
        style.size = 40;
    }
    void TearDown() override {
        eng::Settings::resetToDefaults();
        eng::Text::shutdown();
    }
    eng::TextStyle style;
};

TEST_F(TextLayout, WrapsJapaneseBetweenCharactersButNeverBeforeAClosingMark) {
    const std::string text = "スライムを五体たおせ。ボーナスあり";
    float upToMark = eng::Text::measure("スライムを五体たおせ", style, 1).x;
    // The width ends just before "。": a plain break would start the next line with it, so
    // the line gives up its last character instead.
    const eng::TextBlock& b = eng::Text::layout(text, style, 1, upToMark + 1);
    ASSERT_GE(b.lines.size(), 2u);
    EXPECT_LT(b.lines[0].rect.w, upToMark - 10);
    EXPECT_NEAR(b.lines[0].rect.w, eng::Text::measure("スライムを五体たお", style, 1).x, 1);
    for (auto& l : b.lines)
        EXPECT_LE(l.rect.w, upToMark + 1);
    // A second layout of the same text reuses the first one.
    EXPECT_EQ(&eng::Text::layout(text, style, 1, upToMark + 1), &b);
}

TEST_F(TextLayout, WrapsLatinAtSpacesAndHonoursLineBreaks) {
    const eng::TextBlock& two = eng::Text::layout("first\nsecond", style, 1);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_GT(two.lines[1].rect.y, two.lines[0].rect.y);
    float w = eng::Text::measure("alpha beta", style, 1).x;
    const eng::TextBlock& wrapped = eng::Text::layout("alpha beta gamma", style, 1, w + 2);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_NEAR(wrapped.lines[0].rect.w, w, 1)
        << "the first line is 'alpha beta', no trailing space";
}

TEST_F(TextLayout, SizesScaleWithTheOutputAndOutlinesAddTheirWidth) {
    eng::Vec2 small = eng::Text::measure("1234m", style, 1);
    eng::Vec2 sharp = eng::Text::measure("1234m", style, 2);
    // Rasterised twice as large for a twice as dense output, the same size in caller units.
    EXPECT_NEAR(sharp.x, small.x, 1.0f);
    style.outlineWidth = 4;
    eng::Vec2 outlined = eng::Text::measure("1234m", style, 1);
    EXPECT_NEAR(outlined.x - small.x, 8, 1.01f);
}

TEST_F(TextLayout, UnusedRunsAreFreed) {
    size_t before = eng::TextureStore::count();
    for (int i = 0; i < 50; ++i)
        eng::Text::layout(std::to_string(i) + "m", style, 1);
    EXPECT_EQ(eng::TextureStore::count(), before + 50);
    // A counter that changes every frame leaves nothing behind once its old values go unused.
    for (int frame = 0; frame < 200; ++frame) {
        eng::Text::layout("kept", style, 1);
        eng::Text::endFrame();
    }
    EXPECT_EQ(eng::TextureStore::count(), before + 1);
}

TEST_F(TextLayout, MissingFontIsReportedNotFatal) {
    eng::Text::shutdown();
    eng::Log::clearCapture();
    eng::Log::setEchoEnabled(false);
    eng::Settings::set("font.regular", std::string("/nonexistent/font.ttc"));
    const eng::TextBlock& b = eng::Text::layout("テキスト", style, 1);
    EXPECT_TRUE(b.lines.empty());
    EXPECT_TRUE(eng::Log::containsFragment(
        "cannot open the font '/nonexistent/font.ttc' (setting font.regular)"));
}

TEST_F(TextLayout, CharactersTheFontLacksAreDrawnAsAMarkNotAsBoxes) {
    EXPECT_TRUE(eng::Text::hasGlyph(U'あ'));
    EXPECT_TRUE(eng::Text::hasGlyph(U'W'));
    EXPECT_FALSE(eng::Text::hasGlyph(U'\U0001F600'));
    // The emoji takes the place (and the width) of a question mark.
    eng::Vec2 withEmoji = eng::Text::measure("ab\U0001F600\U0001F600", style, 1);
    eng::Vec2 withMarks = eng::Text::measure("ab??", style, 1);
    EXPECT_FLOAT_EQ(withEmoji.x, withMarks.x);
    EXPECT_EQ(eng::Text::layout("ab\U0001F600\U0001F600", style, 1).size.x,
              eng::Text::layout("ab??", style, 1).size.x);
}

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
    auto cps = eng::Text::decodeUtf8("a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80\xFF\xC0\xAF");
    EXPECT_EQ(cps, (std::vector<char32_t>{U'a', U'é', U'あ', U'😀', 0xFFFD, 0xFFFD, 0xFFFD}));
    EXPECT_EQ(eng::Text::encodeUtf8({U'a', U'é', U'あ', U'😀'}),
              "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80");
}

} // namespace
