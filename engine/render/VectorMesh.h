// A picture as coloured triangles in its own units, built once from a VectorArt: shapes keep
// their order (later shapes cover earlier ones, a shape's stroke covers its fill).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <vector>

namespace eng {

struct VectorArt;

struct VectorMesh {
    std::vector<Vec2> positions;
    std::vector<Color> colors;
    std::vector<uint32_t> indices; // triangles into positions / colors
    Bounds bounds{};               // strokes included; empty mesh: min > max

    bool empty() const { return indices.empty(); }
    /// Tessellates every shape. A shape that cannot be filled is logged with the picture's name
    /// and drawn as well as it can be; the rest of the picture is unaffected.
    static VectorMesh build(const VectorArt& art);
    /// Adds the mesh to `list`, positions mapped through `m`, colours multiplied by `tint`.
    void draw(DrawList& list, const SortKey& key, const Affine& m, Color tint,
              Rect clip = {}) const;
    /// The box around `bounds` after mapping through `m`.
    Bounds transformedBounds(const Affine& m) const;
};

} // namespace eng
