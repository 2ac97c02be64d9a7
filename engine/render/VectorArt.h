// Procedural vector art: filled polygons with an optional outline, drawn in order. All of the
// game's pictures are made of these (no binary art files); a mesh is built once per picture
// (VectorMesh, usually through a Sprite) and only transformed per draw.
#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

/// A linear gradient across a shape's fill: `colorFrom` at `from`, `colorTo` at `to` (local
/// units), constant beyond either end. Exact for the shapes' triangles, since the colour is
/// interpolated per vertex.
struct VectorGradient {
    Vec2 from, to;
    Color colorFrom, colorTo;
};

struct VectorShape {
    /// Outline in local units, counter-clockwise or clockwise; may be concave, must not
    /// self-intersect.
    std::vector<Vec2> points;
    Color fill{1, 1, 1, 1};
    Color outline{0, 0, 0, 0};
    /// Stroke width in local units, centred on the outline; 0 = no stroke.
    float outlineWidth = 0;
    /// False: an open poly-line stroke only (no fill), e.g. a whisker or a sword trail.
    bool closed = true;
    /// Replaces `fill` when set (the one soft shade of a body, a sky).
    std::optional<VectorGradient> gradient;
};

struct VectorArt {
    std::string name;
    std::vector<VectorShape> shapes;

    VectorArt& add(VectorShape s) {
        shapes.push_back(std::move(s));
        return *this;
    }
    /// Box around every point of every shape (strokes not included).
    Bounds bounds() const {
        Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
        for (auto& s : shapes)
            for (auto p : s.points) {
                b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
                b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
            }
        return b;
    }
};

} // namespace eng
