// Turns outlines into triangles: ear clipping for fills (concave outlines are fine), quads with
// round joins and caps for strokes. Pictures are tessellated once (VectorMesh) and then only
// transformed, so this favours robustness over speed.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace eng {

class Tessellator {
public:
    /// Triangulates a simple polygon given in either winding. Appends triangles as indices into
    /// `points` to `out` (counter-clockwise). Repeated and collinear points are tolerated.
    /// Returns false when the outline has no area (nothing is added) or crosses itself (it is
    /// still triangulated as well as it can be, so a bad shape shows roughly).
    static bool fill(const std::vector<Vec2>& points, std::vector<uint32_t>& out);

    /// A stroke `width` wide centred on the poly-line: one quad per segment, a round fan on the
    /// outer side of every bend and round caps at the ends of an open line. Appends positions
    /// and triangle indices (relative to the first position appended by this call).
    static void stroke(const std::vector<Vec2>& points, bool closed, float width,
                       std::vector<Vec2>& positions, std::vector<uint32_t>& indices);

    /// Signed area; positive for counter-clockwise outlines.
    static float signedArea(const std::vector<Vec2>& points);
};

} // namespace eng
