// Meshes for the UI's panels, made per draw (they are a few dozen vertices): rounded
// rectangles with a vertical gradient, borders and soft shadows. Rectangles are in any y-down
// space; "top" is the edge with the smaller y.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/VectorMesh.h"

#include <vector>

namespace eng::shapes {

/// Outline of a rounded rectangle, clockwise on screen, `segments` steps per corner.
std::vector<Vec2> roundedRectOutline(Rect r, float radius, int segments = 8);
/// A filled rounded rectangle, `top` colour at its top edge blending to `bottom`.
void roundedRect(VectorMesh& out, Rect r, float radius, Color top, Color bottom);
/// A band `width` wide just inside the edge of a rounded rectangle.
void roundedBorder(VectorMesh& out, Rect r, float radius, float width, Color color);
/// A soft shadow: `color` under the rectangle fading to nothing `blur` beyond its edge.
void softShadow(VectorMesh& out, Rect r, float radius, float blur, Color color);

} // namespace eng::shapes
