// A vector picture turned into coloured triangles once, so that drawing it every frame is only a
// matter of transforming vertices. Fills are ear-clipped (concave outlines are fine) and take the
// shape's gradient when it has one (laid out in the picture's units, before placement); strokes
// become quads with round joins; shapes keep their order (later shapes cover earlier ones, a
// shape's stroke covers its fill).
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct VectorArt;

struct ArtMesh {
    std::vector<Vec2> positions;
    std::vector<Color> colors;
    std::vector<uint32_t> indices; // triangles into positions / colors
    Bounds bounds{};

    bool empty() const { return indices.empty(); }

    /// Tessellates `art`, each point mapped through `place` first. Shapes that cannot be filled
    /// (fewer than three distinct points, self-intersecting) are logged with the picture's name;
    /// the rest of the picture is kept.
    static ArtMesh build(const VectorArt& art, const Affine& place = {});
    /// A disc of `segments` edges: opaque white centre fading to a transparent rim, radius 0.5
    /// (one unit across), the shape of a soft particle.
    static ArtMesh softCircle(int segments = 16);
    /// A flat quad one unit across, centred (a plain particle).
    static ArtMesh square();
};

} // namespace eng
