// Drawing helpers of the character art: outlines of basic shapes, smooth paths, and the house
// paint (a flat fill with one soft shade and the dark ink outline). Pictures are built in code
// from these, in the units of the bone or object that shows them (y up).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/VectorArt.h"

#include <initializer_list>
#include <vector>

namespace content::art::kit {

using eng::Color;
using eng::Vec2;
using Points = std::vector<Vec2>;

/// The ink of every outline: a deep plum, softer than black against all maps.
inline constexpr Color kInk = Color::hex(0x2a1d33);
/// Outline widths, game units: figures, small details.
inline constexpr float kLine = 0.045f;
inline constexpr float kThin = 0.028f;

/// `c` darkened towards a cool violet by `amount` (0..1): the shade of a fill.
Color shade(Color c, float amount = 0.22f);
/// `c` lightened towards white by `amount`.
Color tint(Color c, float amount);

Points ellipse(Vec2 centre, float rx, float ry, int segments = 28);
Points circle(Vec2 centre, float r, int segments = 28);
/// Arc of an ellipse from angle a0 to a1 (degrees, counter-clockwise from +x), ends included.
Points arc(Vec2 centre, float rx, float ry, float a0, float a1, int segments = 16);
Points roundedRect(Vec2 min, Vec2 max, float radius, int segments = 4);
/// A star with `tips` points, the first one straight up.
Points star(Vec2 centre, float outer, float inner, int tips = 5, float turnDeg = 0);
/// A capsule from `a` to `b` (a limb): half-circles of radius ra and rb at the ends.
Points capsule(Vec2 a, Vec2 b, float ra, float rb, int segments = 8);

/// Smooth outline through the points (closed Catmull-Rom), `steps` per span.
Points smooth(const Points& through, int steps = 5);
/// Smooth open curve through the points, ends included.
Points smoothOpen(const Points& through, int steps = 6);

/// An outline assembled from straight and curved pieces.
class Path {
public:
    explicit Path(Vec2 start) { pts_.push_back(start); }
    Path& to(Vec2 p);
    /// Quadratic curve to `p` bending towards `control`.
    Path& quad(Vec2 control, Vec2 p, int steps = 8);
    /// Cubic curve to `p` with two controls.
    Path& cubic(Vec2 c1, Vec2 c2, Vec2 p, int steps = 10);
    Path& append(const Points& more);
    Points done() const { return pts_; }

private:
    Points pts_;
};

Points transformed(const Points& pts, const eng::Affine& m);
Points mirroredX(const Points& pts);
Points reversed(Points pts);

/// The house paint: `fill` at the top of the shape blending to its shade at the bottom, the ink
/// outline around it.
eng::VectorShape paint(Points pts, Color fill, float line = kLine, float shadeAmount = 0.22f);
/// A flat fill without outline (highlights, inner details, shadows).
eng::VectorShape flat(Points pts, Color fill);
/// An ink stroke along an open line (mouths, folds, seams).
eng::VectorShape stroke(Points pts, float width = kThin, Color color = kInk);
/// A fill with an outline of its own colour.
eng::VectorShape outlined(Points pts, Color fill, Color outline, float width);

/// Appends `src`'s shapes to `dst`, every point, gradient and stroke mapped through `m`.
void append(eng::VectorArt& dst, const eng::VectorArt& src, const eng::Affine& m = {});

} // namespace content::art::kit
