/*
 * Appends triangles for rounded panels, borders and shadows to a caller's VectorMesh, leaving what
 * it already holds in place. The shapes start from roundedRectOutline, whose point count depends
 * only on the segment count. That lets ring join two outlines of different size or radius point by
 * point, as the border and the shadow's bands need.
 */
#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace eng::shapes {

namespace {

constexpr int kCornerSegments = 8;

// A negative d grows the rectangle, which softShadow uses for its outer bands.
Rect inset(Rect r, float d) {
    return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d};
}

float clampRadius(Rect r, float radius) {
    // The inner max keeps the upper bound from going negative for an inverted rectangle, since
    // std::clamp needs low <= high.
    return std::clamp(radius, 0.0f, std::max(0.0f, std::min(r.w, r.h) * 0.5f));
}

// A strip between two outlines with the same number of points.
void ring(VectorMesh& out, const std::vector<Vec2>& outer, Color co, const std::vector<Vec2>& inner,
          Color ci) {
    // Indices are offset by the vertices already in the mesh. Outer points take even offsets from
    // here and inner points odd ones.
    uint32_t base = uint32_t(out.positions.size());
    size_t n = outer.size();
    for (size_t i = 0; i < n; ++i) {
        out.positions.push_back(outer[i]);
        out.colors.push_back(co);
        out.positions.push_back(inner[i]);
        out.colors.push_back(ci);
    }
    for (size_t i = 0; i < n; ++i) {
        // The modulo joins the last pair back to the first, closing the band.
        uint32_t a = base + uint32_t(2 * i), b = base + uint32_t(2 * ((i + 1) % n));
        out.indices.insert(out.indices.end(), {a, b, a + 1, b, b + 1, a + 1});
    }
}

} // namespace

std::vector<Vec2> roundedRectOutline(Rect r, float radius, int segments) {
    radius = clampRadius(r, radius);
    // At least one step, as the angle below divides by segments.
    segments = std::max(1, segments);
    std::vector<Vec2> pts;
    pts.reserve(size_t(4 * (segments + 1)));
    // Corner centres clockwise from top-left (y down), each arc a quarter turn.
    const Vec2 centres[4] = {{r.x + radius, r.y + radius},
                             {r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius}};
    for (int c = 0; c < 4; ++c) {
        // Starts each arc a quarter turn after the last, the first pointing left. With y down,
        // growing angles run clockwise on screen.
        float start = kPi + float(c) * kPi * 0.5f;
        // Both arc ends are included, so the straight sides are the gaps between arcs. With radius
        // 0 the points of a corner coincide but their number stays the same.
        for (int i = 0; i <= segments; ++i) {
            float a = start + kPi * 0.5f * float(i) / float(segments);
            pts.push_back(centres[c] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    }
    return pts;
}

void roundedRect(VectorMesh& out, Rect r, float radius, Color top, Color bottom) {
    if (r.w <= 0 || r.h <= 0) return;
    std::vector<Vec2> pts = roundedRectOutline(r, radius, kCornerSegments);
    auto shade = [&](Vec2 p) { return top.mix(bottom, clamp01((p.y - r.y) / r.h)); };
    uint32_t base = uint32_t(out.positions.size());
    Vec2 c = r.center();
    // A fan around the centre covers the shape because the outline is convex; the centre gets the
    // halfway colour.
    out.positions.push_back(c);
    out.colors.push_back(shade(c));
    for (Vec2 p : pts) {
        out.positions.push_back(p);
        out.colors.push_back(shade(p));
    }
    uint32_t n = uint32_t(pts.size());
    for (uint32_t i = 0; i < n; ++i)
        out.indices.insert(out.indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % n});
}

void roundedBorder(VectorMesh& out, Rect r, float radius, float width, Color color) {
    if (r.w <= 0 || r.h <= 0 || width <= 0) return;
    // Half the short side at most: on a 100 by 20 panel a width of 30 becomes 10, and the inner
    // outline closes to a line.
    width = std::min(width, std::min(r.w, r.h) * 0.5f);
    radius = clampRadius(r, radius);
    // The inner radius shrinks by the width to keep the band even round the corners: radius 8 and
    // width 2 give 6.
    ring(out, roundedRectOutline(r, radius, kCornerSegments), color,
         roundedRectOutline(inset(r, width), std::max(0.0f, radius - width), kCornerSegments),
         color);
}

void softShadow(VectorMesh& out, Rect r, float radius, float blur, Color color) {
    if (r.w <= 0 || r.h <= 0 || color.a <= 0) return;
    radius = clampRadius(r, radius);
    if (blur <= 0) {
        roundedRect(out, r, radius, color, color);
        return;
    }
    // Two bands, dense near the edge and thin further out, read as a soft falloff.
    Rect mid = inset(r, -blur * 0.35f), outer = inset(r, -blur);
    // With blur 20 and alpha 0.4, the fill keeps 0.4 up to the edge, falls to 0.18 at 7 pixels out
    // and reaches 0 at 20.
    roundedRect(out, r, radius, color, color);
    ring(out, roundedRectOutline(mid, radius + blur * 0.35f, kCornerSegments),
         color.withAlpha(color.a * 0.45f), roundedRectOutline(r, radius, kCornerSegments), color);
    ring(out, roundedRectOutline(outer, radius + blur, kCornerSegments), color.withAlpha(0),
         roundedRectOutline(mid, radius + blur * 0.35f, kCornerSegments),
         color.withAlpha(color.a * 0.45f));
}

} // namespace eng::shapes
