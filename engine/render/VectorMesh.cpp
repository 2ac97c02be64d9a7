/*
 * Turns vector shapes into one indexed triangle list with a colour per vertex, then submits it to
 * a draw list. Building appends each shape's fill and then its stroke, so index order is paint
 * order. Bounds are taken last, from the finished triangles, and serve later to box the mesh under
 * a transform.
 */
#include "engine/render/VectorMesh.h"

#include "engine/core/Log.h"
#include "engine/render/Tessellator.h"
#include "engine/render/VectorArt.h"

#include <algorithm>

namespace eng {

namespace {

// Projects p onto the gradient's axis and clamps: from (0,0) to (4,0), the point (1,3) gives 4 /
// 16, so t = 0.25. A zero-length axis uses t = 0 instead of dividing by zero.
Color gradientAt(const VectorGradient& g, Vec2 p) {
    Vec2 axis = g.to - g.from;
    float len2 = Vec2::dot(axis, axis);
    float t = len2 > 0 ? clamp01(Vec2::dot(p - g.from, axis) / len2) : 0.0f;
    return g.colorFrom.mix(g.colorTo, t);
}

void grow(Bounds& b, Vec2 p) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
}

} // namespace

VectorMesh VectorMesh::build(const VectorArt& art) {
    VectorMesh m;
    m.bounds = {{1e30f, 1e30f}, {-1e30f, -1e30f}};
    std::vector<uint32_t> tri;
    std::vector<Vec2> strokePos;
    std::vector<uint32_t> strokeIdx;
    for (size_t si = 0; si < art.shapes.size(); ++si) {
        const VectorShape& s = art.shapes[si];
        bool fills = s.closed && (s.gradient || s.fill.a > 0);
        if (fills) {
            tri.clear();
            if (!Tessellator::fill(s.points, tri))
                Log::warning("art '" + art.name + "': shape " + std::to_string(si) +
                             " has no area or crosses itself; drawn approximately");
            if (!tri.empty()) {
                // The tessellator's indices count from 0 within a shape; base shifts them past
                // vertices already stored. After a shape of 4 vertices, triangle 0,1,2 becomes
                // 4,5,6.
                uint32_t base = uint32_t(m.positions.size());
                for (Vec2 p : s.points) {
                    m.positions.push_back(p);
                    m.colors.push_back(s.gradient ? gradientAt(*s.gradient, p) : s.fill);
                }
                for (uint32_t i : tri)
                    m.indices.push_back(base + i);
            }
        }
        if (s.outlineWidth > 0 && s.outline.a > 0) {
            strokePos.clear();
            strokeIdx.clear();
            Tessellator::stroke(s.points, s.closed, s.outlineWidth, strokePos, strokeIdx);
            uint32_t base = uint32_t(m.positions.size());
            m.positions.insert(m.positions.end(), strokePos.begin(), strokePos.end());
            m.colors.insert(m.colors.end(), strokePos.size(), s.outline);
            for (uint32_t i : strokeIdx)
                m.indices.push_back(base + i);
        } else if (!s.closed) {
            Log::warning("art '" + art.name + "': open shape " + std::to_string(si) +
                         " has no stroke and shows nothing");
        }
    }
    // Walks indices rather than positions, so a point that no triangle uses cannot widen the box.
    // With no indices the box stays inverted.
    for (uint32_t i : m.indices)
        grow(m.bounds, m.positions[i]);
    return m;
}

void VectorMesh::draw(DrawList& list, const SortKey& key, const Affine& m, Color tint,
                      Rect clip) const {
    if (empty()) return;
    list.addMesh(key, positions.data(), colors.data(), uint32_t(positions.size()), indices.data(),
                 uint32_t(indices.size()), m, tint, clip);
}

// Maps all four corners, since under a rotation any of them can become an extreme; min and max
// alone would not do.
Bounds VectorMesh::transformedBounds(const Affine& m) const {
    Bounds out{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    if (empty()) return out;
    for (Vec2 c : {bounds.min, Vec2{bounds.max.x, bounds.min.y}, bounds.max,
                   Vec2{bounds.min.x, bounds.max.y}})
        grow(out, m.apply(c));
    return out;
}

} // namespace eng
