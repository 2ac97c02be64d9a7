// Drawing helpers of all the game's pictures: outlines of basic shapes, smooth paths, seam-safe
// horizon lines, and the house paint (a flat fill with one soft shade and the dark ink outline).
// Pictures are built in code from these, in the units of the bone or object that shows them
// (y up).
//
// The characters and the world shade their fills differently (see Shading), so the shade and
// the paint take the side's shading, and widths and amounts are always given: a call says how
// its picture looks.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/VectorArt.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace content::art::kit {

using eng::Color;
using eng::Vec2;
using Points = std::vector<Vec2>;

/// The ink of every outline: a deep plum, softer than black on every map, shared by the
/// characters and the world so that the whole cast reads as one drawing.
inline constexpr Color kInk = Color::hex(0x2a1d33);
/// The characters' outline widths, game units: figures, small details.
inline constexpr float kLine = 0.045f;
inline constexpr float kThin = 0.028f;

/// How one side of the art shades its fills: the violet a shade darkens towards, and how much of
/// a painted shape's height, from its top, keeps the plain fill before the shade sets in.
struct Shading {
    Color towards;
    float lit;
};
/// The characters: a softer violet under a lit upper third, so faces and clothes stay bright.
inline constexpr Shading kCharacterShade{Color::hex(0x3a2a5c), 0.3f};
/// The world (floors, backgrounds, obstacles, enemies): a deeper violet, the shade setting in
/// from the very top.
inline constexpr Shading kWorldShade{Color::hex(0x2b2150), 0.0f};

/// `c` darkened towards the shading's violet by `amount` (0..1): the shade of a fill.
Color shade(Color c, float amount, Shading shading);
/// `c` lightened towards white by `amount`.
Color tint(Color c, float amount);
/// `a` mixed towards `b` by t, alpha kept from `a`.
Color mixRgb(Color a, Color b, float t);

Points ellipse(Vec2 centre, float rx, float ry, int segments = 28);
Points circle(Vec2 centre, float r, int segments = 28);
/// Arc of an ellipse from angle a0 to a1 (degrees, counter-clockwise from +x), ends included.
Points arc(Vec2 centre, float rx, float ry, float a0, float a1, int segments = 16);
Points rect(Vec2 min, Vec2 max);
/// A rectangle with round corners (`segments` spans each); a radius of 0 gives rect().
Points roundedRect(Vec2 min, Vec2 max, float radius, int segments = 4);
/// A star with `tips` points, the first one at `turnDeg` from straight up.
Points star(Vec2 centre, float outer, float inner, int tips = 5, float turnDeg = 0);
/// A capsule from `a` to `b` (a limb): half-circles of radius ra and rb at the ends.
Points capsule(Vec2 a, Vec2 b, float ra, float rb, int segments = 8);
/// A polygon through the points in order (a convenience for literal outlines).
Points poly(std::initializer_list<Vec2> pts);

/// Smooth closed outline through the points (Catmull-Rom), `steps` per span.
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
Points translated(const Points& pts, Vec2 by);
Points mirroredX(const Points& pts);
Points reversed(Points pts);

/// The house paint: `fill` at the top of the shape blending to its shade (`shadeAmount` of the
/// way to the shading's violet) at the bottom, an ink outline `line` wide around it (0: none).
eng::VectorShape paint(Points pts, Color fill, float line, float shadeAmount, Shading shading);
/// A fill from `top` at the shape's top to `bottom` at its bottom, with an optional outline.
eng::VectorShape vertical(Points pts, Color top, Color bottom, float line = 0,
                          Color outline = kInk);
/// A flat fill without outline (highlights, inner details, shadows).
eng::VectorShape flat(Points pts, Color fill);
/// A stroke along an open line (mouths, folds, seams, cracks, grass blades).
eng::VectorShape stroke(Points pts, float width, Color color = kInk);
/// A fill with an outline of its own colour.
eng::VectorShape outlined(Points pts, Color fill, Color outline, float width);

/// A five-petalled flower of round petals around a `heart`, each petal outlined `line` wide in
/// `ink` (0: no outline). Round petals keep field flowers from reading as point stars, the one
/// five-pointed thing a runner picks up.
void flower(eng::VectorArt& dst, Vec2 centre, float r, Color petals, Color heart, float line,
            Color ink = kInk, float turnDeg = 0);

/// Appends `src`'s shapes to `dst`, every point, gradient and stroke width mapped through `m`.
void append(eng::VectorArt& dst, const eng::VectorArt& src, const eng::Affine& m = {});

/// A small deterministic generator for laying out details (tufts, stones, stars) in pictures:
/// art never draws from the game's random source, so building pictures cannot shift a run.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    /// Uniform in [0, 1).
    float next();
    /// Uniform in [lo, hi].
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t state_;
};

/// A horizon for a sheet `width` wide centred on x = 0: heights at `samples` + 1 evenly spaced
/// points from -width/2 to +width/2. The line is `base` plus the `shared` waves (their cycles
/// are rounded to whole waves across the sheet, so they repeat from sheet to sheet) plus the
/// sheet's `own` waves, which fade out towards both edges. Every sheet of a layer built with the
/// same `base` and `shared` waves therefore meets its neighbours without a step or a kink.
struct Wave {
    float cycles;        // waves across the sheet
    float amplitude;     // height of the crest above the line
    float phase;         // 0..1 of a cycle
    bool peaked = false; // sharp crests and round troughs (mountains) instead of a sine
};
Points horizon(float width, float base, const std::vector<Wave>& shared,
               const std::vector<Wave>& own, int samples);
/// The horizon closed into a fill reaching down to `bottom`.
Points hillFill(const Points& line, float bottom);

} // namespace content::art::kit
