// The shared drawing kit: each side's house paint, shapes at their edge cases, horizons that
// tile, and art appended through a transform.
#include "content/art/ArtKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace kit = content::art::kit;
using eng::Color;
using eng::Vec2;

void expectColor(Color got, Color want, const char* what) {
    EXPECT_FLOAT_EQ(got.r, want.r) << what;
    EXPECT_FLOAT_EQ(got.g, want.g) << what;
    EXPECT_FLOAT_EQ(got.b, want.b) << what;
    EXPECT_FLOAT_EQ(got.a, want.a) << what;
}

TEST(ArtKit, EachSidesPaintShadesFromItsLitLineDownToTheBottom) {
    const Color fill = Color::hex(0xe0a040, 0.8f);
    const kit::Points box = kit::rect({-1, 2}, {1, 4}); // 2 tall, top at 4
    struct Case {
        const char* side;
        kit::Shading shading;
        Color violet;
        float litY; // where the shade starts: below the lit share of the height
    };
    const Case cases[] = {
        {"characters", kit::kCharacterShade, Color::hex(0x3a2a5c), 4 - 2 * 0.3f},
        {"world", kit::kWorldShade, Color::hex(0x2b2150), 4},
    };
    for (const Case& c : cases) {
        eng::VectorShape s = kit::paint(box, fill, 0.05f, 0.4f, c.shading);
        ASSERT_TRUE(s.gradient) << c.side;
        EXPECT_FLOAT_EQ(s.gradient->from.y, c.litY) << c.side;
        EXPECT_FLOAT_EQ(s.gradient->to.y, 2) << c.side;
        expectColor(s.gradient->colorFrom, fill, c.side);
        // The shade keeps the fill's alpha: a see-through fill stays see-through at its bottom.
        expectColor(s.gradient->colorTo, fill.mix(c.violet, 0.4f).withAlpha(0.8f), c.side);
        expectColor(kit::shade(fill, 0.4f, c.shading), s.gradient->colorTo, c.side);
        EXPECT_EQ(s.outline, kit::kInk) << c.side;
        EXPECT_FLOAT_EQ(s.outlineWidth, 0.05f) << c.side;
    }
    // No shade, no outline, no height: a plain fill of the colour.
    eng::VectorShape plain = kit::paint(box, fill, 0, 0, kit::kCharacterShade);
    EXPECT_FALSE(plain.gradient);
    EXPECT_EQ(plain.outlineWidth, 0);
    EXPECT_EQ(plain.fill, fill);
    EXPECT_FALSE(kit::paint({{0, 1}, {1, 1}, {2, 1}}, fill, 0, 0.3f, kit::kWorldShade).gradient);
    EXPECT_FALSE(kit::vertical({{0, 1}, {1, 1}, {2, 1}}, fill, kit::kInk).gradient);
}

TEST(ArtKit, ShapesStayInsideTheirBoxesAtTheEdgeCases) {
    // A radius of nothing is a plain rectangle; one too large for the box rounds it fully.
    EXPECT_EQ(kit::roundedRect({0, 0}, {2, 1}, 0), kit::rect({0, 0}, {2, 1}));
    for (Vec2 p : kit::roundedRect({0, 0}, {2, 1}, 5, 6)) {
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_LE(p.x, 2 + 1e-5f);
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_LE(p.y, 1 + 1e-5f);
    }
    // A limb whose ends meet is a circle, not a shape of NaNs.
    for (Vec2 p : kit::capsule({1, 1}, {1, 1}, 0.5f, 0.5f, 6))
        EXPECT_NEAR(std::hypot(p.x - 1, p.y - 1), 0.5f, 1e-5f);
    // The first tip of a star points up, turned by turnDeg counter-clockwise.
    kit::Points upright = kit::star({0, 0}, 1, 0.4f), turned = kit::star({0, 0}, 1, 0.4f, 4, 90);
    ASSERT_EQ(upright.size(), 10u);
    ASSERT_EQ(turned.size(), 8u);
    EXPECT_NEAR(upright[0].x, 0, 1e-5f);
    EXPECT_NEAR(upright[0].y, 1, 1e-5f);
    EXPECT_NEAR(turned[0].x, -1, 1e-5f);
    EXPECT_NEAR(turned[0].y, 0, 1e-5f);
    // Smooth outlines pass through the points they are drawn through.
    const kit::Points through{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    kit::Points closed = kit::smooth(through, 5), open = kit::smoothOpen(through, 4);
    ASSERT_EQ(closed.size(), 20u);
    ASSERT_EQ(open.size(), 13u);
    for (size_t i = 0; i < through.size(); ++i) {
        EXPECT_NEAR(closed[i * 5].x, through[i].x, 1e-5f);
        EXPECT_NEAR(closed[i * 5].y, through[i].y, 1e-5f);
        EXPECT_NEAR(open[i * 4].x, through[i].x, 1e-5f);
        EXPECT_NEAR(open[i * 4].y, through[i].y, 1e-5f);
    }
}

TEST(ArtKit, SheetsOfOneLayerMeetWithoutAStep) {
    // Shared waves with cycles that do not fit the sheet are rounded to whole waves; each
    // sheet's own waves fade out before its edges. Any two sheets then join at the same height.
    const std::vector<kit::Wave> shared{{2.4f, 1.5f, 0.1f}, {5.0f, 0.4f, 0.7f, true}};
    const std::vector<kit::Wave> ownA{{3.3f, 2.0f, 0.25f}}, ownB{{1.7f, 3.0f, 0.6f, true}};
    kit::Points a = kit::horizon(60, 4, shared, ownA, 600);
    kit::Points b = kit::horizon(60, 4, shared, ownB, 600);
    ASSERT_EQ(a.size(), 601u);
    EXPECT_FLOAT_EQ(a.front().x, -30);
    EXPECT_FLOAT_EQ(a.back().x, 30);
    EXPECT_NEAR(a.back().y, b.front().y, 1e-4f) << "a's right edge meets b's left edge";
    EXPECT_NEAR(b.back().y, a.front().y, 1e-4f) << "and b's right edge meets a's left edge";
    // The slopes agree too: no kink where they meet.
    EXPECT_NEAR(a[600].y - a[599].y, b[1].y - b[0].y, 0.005f);
    // Away from the edges the sheets do differ.
    EXPECT_GT(std::fabs(a[300].y - b[300].y), 0.1f);
    kit::Points fill = kit::hillFill(a, -10);
    ASSERT_EQ(fill.size(), a.size() + 2);
    EXPECT_EQ(fill[601], (Vec2{30, -10}));
    EXPECT_EQ(fill[602], (Vec2{-30, -10}));
}

TEST(ArtKit, AppendedArtCarriesItsGradientsAndStrokeWidthsThroughTheTransform) {
    eng::VectorArt src;
    src.add(
        kit::paint(kit::rect({0, 0}, {1, 1}), Color::hex(0x80c0ff), 0.1f, 0.3f, kit::kWorldShade));
    src.add(kit::stroke({{0, 0}, {1, 0}}, 0.2f));
    eng::VectorArt dst;
    dst.add(kit::flat(kit::circle({0, 0}, 1), Color::hex(0xffffff)));
    kit::append(dst, src, eng::Affine::trs({10, 5}, 90, {2, 2}));
    ASSERT_EQ(dst.shapes.size(), 3u);
    const eng::VectorShape& body = dst.shapes[1];
    EXPECT_NEAR(body.outlineWidth, 0.2f, 1e-5f);
    EXPECT_NEAR(dst.shapes[2].outlineWidth, 0.4f, 1e-5f);
    // Turned a quarter and doubled: the shade that ran down now runs along +x from x = 8.
    ASSERT_TRUE(body.gradient);
    EXPECT_NEAR(body.gradient->from.x, 8, 1e-4f);
    EXPECT_NEAR(body.gradient->to.x, 10, 1e-4f);
    EXPECT_NEAR(body.points[2].x, 8, 1e-4f);
    EXPECT_NEAR(body.points[2].y, 7, 1e-4f);
    // A mirror keeps widths positive.
    eng::VectorArt mirrored;
    kit::append(mirrored, src, eng::Affine::trs({}, 0, {-1, 1}));
    EXPECT_NEAR(mirrored.shapes[1].outlineWidth, 0.2f, 1e-5f);
}

TEST(ArtKit, ScatterRepeatsItsLayoutForASeed) {
    kit::Scatter a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        float x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_GE(x, 0.0f);
        EXPECT_LT(x, 1.0f);
        differs |= x != c.next();
        float r = a.range(-2, 3);
        b.next();
        EXPECT_GE(r, -2.0f);
        EXPECT_LE(r, 3.0f);
    }
    EXPECT_TRUE(differs);
}

} // namespace
