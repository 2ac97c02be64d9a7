// Fills and strokes: every fill covers exactly its outline (no missing or extra triangles),
// whatever the outline's winding, concavity or redundant points.
#include "engine/render/Tessellator.h"
#include "engine/core/Log.h"
#include "engine/render/VectorArt.h"
#include "engine/render/VectorMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using eng::Vec2;
using Poly = std::vector<Vec2>;

float triArea(Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::cross(b - a, c - a) * 0.5f;
}

bool insidePolygon(const Poly& poly, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

Poly starOutline(int tips, float outer, float inner) {
    Poly p;
    for (int i = 0; i < tips * 2; ++i) {
        float a = eng::kPi * float(i) / float(tips);
        float r = i % 2 ? inner : outer;
        p.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return p;
}

Poly comb(int teeth) {
    // A row of deep notches: many reflex corners close together.
    Poly p{{0, 0}, {float(teeth * 2), 0}};
    for (int t = teeth; t-- > 0;) {
        float x = float(t * 2);
        p.push_back({x + 2, 3});
        p.push_back({x + 1.5f, 3});
        p.push_back({x + 1.5f, 0.5f});
        p.push_back({x + 0.5f, 0.5f});
        p.push_back({x + 0.5f, 3});
        p.push_back({x, 3});
    }
    return p;
}

Poly reversed(Poly p) {
    return {p.rbegin(), p.rend()};
}

struct FillCase {
    std::string name;
    Poly outline;
};

// Test names show the case's name, not its bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FillCases : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillCases, TrianglesCoverTheOutlineExactly) {
    const Poly& poly = GetParam().outline;
    std::vector<uint32_t> idx;
    ASSERT_TRUE(eng::Tessellator::fill(poly, idx));
    ASSERT_EQ(idx.size() % 3, 0u);
    float area = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
        Vec2 a = poly[idx[i]], b = poly[idx[i + 1]], c = poly[idx[i + 2]];
        float t = triArea(a, b, c);
        EXPECT_GT(t, 0) << "triangle " << i / 3 << " is not counter-clockwise or is empty";
        area += t;
        // Each triangle lies inside: its centroid is inside the outline.
        EXPECT_TRUE(insidePolygon(poly, (a + b + c) / 3.0f)) << "triangle " << i / 3;
    }
    // Triangles inside that add up to the outline's area neither overlap nor leave gaps.
    EXPECT_NEAR(area, std::fabs(eng::Tessellator::signedArea(poly)), 1e-3f * area);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, FillCases,
    ::testing::Values(
        FillCase{"SquareCounterClockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        FillCase{"SquareClockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        FillCase{"LShape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
        FillCase{"Star", starOutline(5, 1, 0.38f)},
        FillCase{"StarClockwise", reversed(starOutline(7, 2, 0.6f))}, FillCase{"Comb", comb(6)},
        FillCase{"CollinearAndRepeatedPoints",
                 {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}}},
        FillCase{"Arrow", {{0, 1}, {2, 1}, {2, 0}, {4, 1.5f}, {2, 3}, {2, 2}, {0, 2}}}),
    [](const auto& info) { return info.param.name; });

TEST(Tessellator, OutlinesWithoutAreaAreRefused) {
    std::vector<uint32_t> idx;
    EXPECT_FALSE(eng::Tessellator::fill({{0, 0}, {1, 1}}, idx));
    EXPECT_FALSE(eng::Tessellator::fill({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, idx));
    EXPECT_FALSE(eng::Tessellator::fill({{1, 1}, {1, 1}, {1, 1}}, idx));
    EXPECT_TRUE(idx.empty());
}

TEST(Tessellator, SelfCrossingOutlineStillShowsSomething) {
    // The last edge cuts back across the second: not simple. It is reported, and drawn
    // approximately rather than dropped.
    std::vector<uint32_t> idx;
    EXPECT_FALSE(eng::Tessellator::fill({{0, 0}, {4, 0}, {4, 4}, {6, 2}, {0, 4}}, idx));
    EXPECT_FALSE(idx.empty());
}

float meshArea(const std::vector<Vec2>& pos, const std::vector<uint32_t>& idx) {
    float a = 0;
    for (size_t i = 0; i < idx.size(); i += 3)
        a += std::fabs(triArea(pos[idx[i]], pos[idx[i + 1]], pos[idx[i + 2]]));
    return a;
}

TEST(Tessellator, StrokeCoversTheBandAroundTheOutline) {
    std::vector<Vec2> pos;
    std::vector<uint32_t> idx;
    eng::Tessellator::stroke({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 1, pos, idx);
    // Four quads of 10 x 1 plus four quarter discs of radius 0.5 at the outer corners; the
    // quads overlap by a half-width square at each inner corner.
    float expected = 4 * 10 * 1 + eng::kPi * 0.25f;
    float area = meshArea(pos, idx);
    EXPECT_GT(area, expected - 0.05f);
    EXPECT_LT(area, expected + 4 * 0.25f + 0.05f);
    for (Vec2 p : pos) {
        EXPECT_GE(p.x, -0.5f - 1e-4f);
        EXPECT_LE(p.x, 10.5f + 1e-4f);
    }
}

TEST(Tessellator, OpenStrokeHasRoundCapsAndNoClosingSegment) {
    std::vector<Vec2> pos;
    std::vector<uint32_t> idx;
    eng::Tessellator::stroke({{0, 0}, {4, 0}}, false, 2, pos, idx);
    // A 4 x 2 band plus two half discs of radius 1 (22.5-degree segments: a little less).
    float area = meshArea(pos, idx);
    EXPECT_NEAR(area, 8 + eng::kPi, 0.1f);
    float minX = 1e9f, maxX = -1e9f;
    for (Vec2 p : pos) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_NEAR(minX, -1, 1e-4f);
    EXPECT_NEAR(maxX, 5, 1e-4f);
}

TEST(VectorMesh, KeepsShapeOrderColoursAndBounds) {
    eng::Log::clearCapture();
    eng::VectorArt art;
    art.name = "Badge";
    eng::VectorShape body;
    body.points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    body.fill = eng::Color::hex(0xFF0000);
    body.outline = eng::Color::hex(0x000000);
    body.outlineWidth = 0.2f;
    art.add(body);
    eng::VectorShape shade = body;
    shade.outlineWidth = 0;
    shade.gradient =
        eng::VectorGradient{{0, 1}, {0, -1}, eng::Color::hex(0xFFFFFF), eng::Color::hex(0x0000FF)};
    art.add(shade);
    eng::VectorMesh m = eng::VectorMesh::build(art);
    ASSERT_FALSE(m.empty());
    // Fill first, then its stroke, then the gradient shape on top.
    EXPECT_EQ(m.colors[m.indices.front()], body.fill);
    EXPECT_EQ(m.colors[m.indices.back()].b, 1.0f);
    // The stroke reaches half its width beyond the outline.
    EXPECT_NEAR(m.bounds.min.x, -1.1f, 1e-4f);
    EXPECT_NEAR(m.bounds.max.y, 1.1f, 1e-4f);
    // The gradient: white at the top edge, blue at the bottom.
    for (size_t i = 0; i < m.positions.size(); ++i) {
        if (m.colors[i] == body.fill || m.colors[i] == body.outline) continue;
        if (m.positions[i].y > 0.99f) {
            EXPECT_EQ(m.colors[i], eng::Color::hex(0xFFFFFF));
        } else if (m.positions[i].y < -0.99f) {
            EXPECT_EQ(m.colors[i], eng::Color::hex(0x0000FF));
        }
    }
    EXPECT_TRUE(eng::Log::entries().empty());
}

TEST(VectorMesh, BadShapeIsLoggedWithThePictureName) {
    eng::Log::clearCapture();
    eng::Log::setEchoEnabled(false);
    eng::VectorArt art;
    art.name = "Broken";
    eng::VectorShape flat;
    flat.points = {{0, 0}, {1, 0}, {2, 0}};
    art.add(flat);
    eng::VectorShape ok;
    ok.points = {{0, 0}, {1, 0}, {0, 1}};
    art.add(ok);
    eng::VectorMesh m = eng::VectorMesh::build(art);
    EXPECT_EQ(m.indices.size(), 3u);
    EXPECT_TRUE(eng::Log::containsFragment("art 'Broken': shape 0"));
}

} // namespace
