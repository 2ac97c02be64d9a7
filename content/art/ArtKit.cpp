/*
 * Builds pictures in two stages: outlines first, as plain lists of points, then shapes that give
 * an outline its fill, gradient and stroke. The outline functions return fresh lists, so a basic
 * form can be passed through smoothing, a transform or a Path before a painting function takes it
 * over by move. Closed outlines rely on the shape to join the last point to the first. The flower
 * and append functions add finished shapes to a drawing, one after another. Nothing is shared
 * between calls; only a Path and a Scatter carry state, each its own.
 */
#include "content/art/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace content::art::kit {

namespace {

// The angle is stretched along with the radii, so on an ellipse it is not the direction seen from
// the centre: rx 2, ry 1 at 45 degrees gives (1.41, 0.71), which lies at about 27 degrees.
Vec2 polar(Vec2 c, float rx, float ry, float deg) {
    float a = deg * eng::kDegToRad;
    return {c.x + std::cos(a) * rx, c.y + std::sin(a) * ry};
}

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only steer the tangents. The slope at p1 is (p2
// - p0) / 2, which the span before it also ends with, so joined spans show no corner.
Vec2 catmull(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

/// The lowest and highest y of the points; {0, 0} for none.
std::pair<float, float> verticalExtent(const Points& pts) {
    if (pts.empty()) return {0.0f, 0.0f};
    float lo = 1e30f, hi = -1e30f;
    for (Vec2 p : pts) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    return {lo, hi};
}

/// A fill blending from `from` at `a` to `to` at `b`, with an outline when `line` > 0.
eng::VectorShape gradient(Points pts, Color from, Color to, Vec2 a, Vec2 b, float line,
                          Color outline) {
    eng::VectorShape s;
    s.points = std::move(pts);
    s.fill = from;
    if (line > 0) {
        s.outline = outline;
        s.outlineWidth = line;
    }
    // Equal ends give a blend no direction, so the gradient stays unset and the shape is flat in
    // `from`. paint() relies on this for its unshaded case.
    if (a != b) s.gradient = eng::VectorGradient{a, b, from, to};
    return s;
}

/// 0 at the edges of [0, 1], 1 from `margin` inwards, with zero slope at both ends.
float edgeWindow(float u, float margin) {
    auto smoothstep = [](float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return t * t * (3 - 2 * t);
    };
    return smoothstep(u / margin) * smoothstep((1 - u) / margin);
}

// A sine wave is at its middle height at 0 cycles and crests at 0.25; a peaked one starts in its
// trough and crests at 0.5, so the same phase places their crests differently.
float waveAt(const Wave& w, float cyclesIn) {
    if (!w.peaked) return w.amplitude * std::sin(2 * eng::kPi * cyclesIn);
    // |cos| has V-shaped zeros; turned over they are peaks. One crest per cycle.
    return w.amplitude * (1 - 2 * std::fabs(std::cos(eng::kPi * cyclesIn)));
}

} // namespace

Color shade(Color c, float amount, Shading shading) {
    return mixRgb(c, shading.towards, amount);
}

Color tint(Color c, float amount) {
    return mixRgb(c, Color{1, 1, 1, 1}, amount);
}

Color mixRgb(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

Points ellipse(Vec2 centre, float rx, float ry, int segments) {
    Points p;
    p.reserve(size_t(segments));
    for (int i = 0; i < segments; ++i) {
        float a = 2 * eng::kPi * float(i) / float(segments);
        p.push_back({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry});
    }
    return p;
}

Points circle(Vec2 centre, float r, int segments) {
    return ellipse(centre, r, r, segments);
}

// Yields segments + 1 points. A full turn therefore repeats its first point, which ellipse()
// avoids. With a1 below a0 the arc runs clockwise.
Points arc(Vec2 centre, float rx, float ry, float a0, float a1, int segments) {
    Points p;
    p.reserve(size_t(segments) + 1);
    for (int i = 0; i <= segments; ++i)
        p.push_back(polar(centre, rx, ry, a0 + (a1 - a0) * float(i) / float(segments)));
    return p;
}

Points rect(Vec2 min, Vec2 max) {
    return {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
}

Points roundedRect(Vec2 min, Vec2 max, float radius, int segments) {
    // The radius is capped at half the shorter side so that corners cannot overlap: a 4 by 2 box
    // asked for radius 3 gets 1, and its short ends become half-circles.
    float r = std::min({radius, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});
    if (r <= 0) return rect(min, max);
    Points p;
    p.reserve(4 * (size_t(segments) + 1));
    auto corner = [&](Vec2 c, float a0) {
        for (int i = 0; i <= segments; ++i)
            p.push_back(polar(c, r, r, a0 + 90.0f * float(i) / float(segments)));
    };
    // The corners must follow each other counter-clockwise, each arc starting where the straight
    // side before it ends; another order would make the outline cross itself.
    corner({max.x - r, min.y + r}, -90);
    corner({max.x - r, max.y - r}, 0);
    corner({min.x + r, max.y - r}, 90);
    corner({min.x + r, min.y + r}, 180);
    return p;
}

Points star(Vec2 centre, float outer, float inner, int tips, float turnDeg) {
    Points p;
    p.reserve(2 * size_t(tips));
    for (int i = 0; i < tips * 2; ++i) {
        float a = eng::kPi * 0.5f + eng::kPi * float(i) / float(tips) + turnDeg * eng::kDegToRad;
        // Even steps are tips and odd ones the notches between them; five tips put 36 degrees
        // between neighbouring points.
        float r = i % 2 ? inner : outer;
        p.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
    }
    return p;
}

Points capsule(Vec2 a, Vec2 b, float ra, float rb, int segments) {
    Vec2 d = b - a;
    // Coinciding ends have no direction, so the angle falls back to 0. Otherwise the cap around
    // `b` comes first, then the one around `a`, and the jumps between them draw the sides.
    float ang = d.length() > 1e-6f ? std::atan2(d.y, d.x) * eng::kRadToDeg : 0.0f;
    Points p;
    p.reserve(2 * (size_t(segments) + 1));
    for (int i = 0; i <= segments; ++i)
        p.push_back(polar(b, rb, rb, ang - 90.0f + 180.0f * float(i) / float(segments)));
    for (int i = 0; i <= segments; ++i)
        p.push_back(polar(a, ra, ra, ang + 90.0f + 180.0f * float(i) / float(segments)));
    return p;
}

Points poly(std::initializer_list<Vec2> pts) {
    return Points(pts);
}

Points smooth(const Points& through, int steps) {
    size_t n = through.size();
    if (n < 3) return through;
    Points out;
    out.reserve(n * size_t(steps));
    for (size_t i = 0; i < n; ++i) {
        // Indices wrap round to close the curve; adding n before subtracting 1 keeps the unsigned
        // index from underflowing at i = 0. Each span leaves out its end point, which the next
        // span starts with, so 4 points at 5 steps give 20.
        Vec2 p0 = through[(i + n - 1) % n], p1 = through[i], p2 = through[(i + 1) % n],
             p3 = through[(i + 2) % n];
        for (int s = 0; s < steps; ++s)
            out.push_back(catmull(p0, p1, p2, p3, float(s) / float(steps)));
    }
    return out;
}

Points smoothOpen(const Points& through, int steps) {
    size_t n = through.size();
    if (n < 3) return through;
    Points out;
    out.reserve((n - 1) * size_t(steps) + 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        // With no neighbour beyond an end, the end point stands in for it. The spans omit their
        // last points, so the final one is added after the loop: 4 points at 6 steps give 19.
        Vec2 p0 = through[i == 0 ? 0 : i - 1], p1 = through[i], p2 = through[i + 1],
             p3 = through[std::min(i + 2, n - 1)];
        for (int s = 0; s < steps; ++s)
            out.push_back(catmull(p0, p1, p2, p3, float(s) / float(steps)));
    }
    out.push_back(through.back());
    return out;
}

Path& Path::to(Vec2 p) {
    pts_.push_back(p);
    return *this;
}

Path& Path::quad(Vec2 control, Vec2 p, int steps) {
    // The constructor guarantees a last point. It is copied because push_back may move the
    // storage, and the loop starts at 1 because that point is already in the path.
    Vec2 a = pts_.back();
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps), u = 1 - t;
        pts_.push_back(a * (u * u) + control * (2 * u * t) + p * (t * t));
    }
    return *this;
}

Path& Path::cubic(Vec2 c1, Vec2 c2, Vec2 p, int steps) {
    Vec2 a = pts_.back();
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps), u = 1 - t;
        pts_.push_back(a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) +
                       p * (t * t * t));
    }
    return *this;
}

Path& Path::append(const Points& more) {
    pts_.insert(pts_.end(), more.begin(), more.end());
    return *this;
}

Points transformed(const Points& pts, const eng::Affine& m) {
    Points out;
    out.reserve(pts.size());
    for (Vec2 p : pts)
        out.push_back(m.apply(p));
    return out;
}

Points translated(const Points& pts, Vec2 by) {
    Points out;
    out.reserve(pts.size());
    for (Vec2 p : pts)
        out.push_back(p + by);
    return out;
}

Points mirroredX(const Points& pts) {
    Points out;
    out.reserve(pts.size());
    // Mirroring flips the winding, and walking backwards restores it. It also lets a right half
    // drawn from bottom to top be continued by its own mirror from top to bottom.
    for (auto it = pts.rbegin(); it != pts.rend(); ++it)
        out.push_back({-it->x, it->y});
    return out;
}

Points reversed(Points pts) {
    std::reverse(pts.begin(), pts.end());
    return pts;
}

eng::VectorShape paint(Points pts, Color fill, float line, float shadeAmount, Shading shading) {
    // Measured before the points are moved away. For a shape from y = 0 to 2 with `lit` 0.3, the
    // blend starts at 1.4 and ends at 0.
    auto [bottom, top] = verticalExtent(pts);
    // The light comes from above: the lit share keeps the fill, the shade gathers below.
    Vec2 from{0, top - (top - bottom) * shading.lit}, to{0, bottom};
    if (shadeAmount <= 0) to = from; // no shade: one flat fill
    return gradient(std::move(pts), fill, shade(fill, shadeAmount, shading), from, to, line, kInk);
}

eng::VectorShape vertical(Points pts, Color top, Color bottom, float line, Color outline) {
    auto [lo, hi] = verticalExtent(pts);
    return gradient(std::move(pts), top, bottom, {0, hi}, {0, lo}, line, outline);
}

eng::VectorShape flat(Points pts, Color fill) {
    eng::VectorShape s;
    s.points = std::move(pts);
    s.fill = fill;
    return s;
}

eng::VectorShape stroke(Points pts, float width, Color color) {
    eng::VectorShape s;
    s.points = std::move(pts);
    s.closed = false;
    // A transparent fill leaves only the line visible, with no area painted between its ends.
    s.fill = Color{0, 0, 0, 0};
    s.outline = color;
    s.outlineWidth = width;
    return s;
}

eng::VectorShape outlined(Points pts, Color fill, Color outline, float width) {
    eng::VectorShape s;
    s.points = std::move(pts);
    s.fill = fill;
    s.outline = outline;
    s.outlineWidth = width;
    return s;
}

void flower(eng::VectorArt& dst, Vec2 centre, float r, Color petals, Color heart, float line,
            Color ink, float turnDeg) {
    // Reach plus petal radius is exactly r, so the petals' fills stay within it. Petal centres lie
    // 0.68 r apart, less than a petal's 0.84 r diameter, so neighbours overlap.
    const float petalR = r * 0.42f, reach = r - petalR;
    for (int i = 0; i < 5; ++i) {
        float a = (90.0f + turnDeg + 72.0f * float(i)) * 3.14159265f / 180.0f;
        Points petal = circle(centre + Vec2{std::cos(a), std::sin(a)} * reach, petalR, 10);
        dst.add(line > 0 ? outlined(std::move(petal), petals, ink, line)
                         : flat(std::move(petal), petals));
    }
    // Added after the petals; its radius of 0.3 r passes their inner edges at 0.16 r, so no gap is
    // left in the middle.
    Points middle = circle(centre, r * 0.3f, 10);
    dst.add(line > 0 ? outlined(std::move(middle), heart, ink, line)
                     : flat(std::move(middle), heart));
}

void append(eng::VectorArt& dst, const eng::VectorArt& src, const eng::Affine& m) {
    // Uniform scales only keep a stroke's look; take the mean scale for its width.
    float widthScale = std::sqrt(std::fabs(m.determinant()));
    // `src` is walked while `dst` grows, so they must be two different drawings.
    for (const eng::VectorShape& s : src.shapes) {
        eng::VectorShape t = s;
        t.points = transformed(s.points, m);
        t.outlineWidth = s.outlineWidth * widthScale;
        // Gradient ends are in the same coordinates as the points; left unmapped, the blend would
        // stay where the source shape was.
        if (t.gradient) {
            t.gradient->from = m.apply(s.gradient->from);
            t.gradient->to = m.apply(s.gradient->to);
        }
        dst.add(std::move(t));
    }
}

float Scatter::next() {
    // xorshift32: plenty for placing pebbles, and the same on every platform.
    state_ ^= state_ << 13;
    // The shifts and their order fix the sequence, so changing one rearranges every layout made
    // from a given seed.
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The upper 24 bits fit a float exactly, so the largest result is just under 1 and never
    // rounds up to it.
    return float(state_ >> 8) / float(1u << 24);
}

Points horizon(float width, float base, const std::vector<Wave>& shared,
               const std::vector<Wave>& own, int samples) {
    Points line;
    line.reserve(size_t(samples) + 1);
    for (int i = 0; i <= samples; ++i) {
        // Needs at least one sample. At u = 0 and u = 1 a shared wave differs by whole cycles,
        // hence equal heights: 2.6 cycles count as 3, while fewer than 0.5 round to 0 and only
        // shift the line.
        float u = float(i) / float(samples);
        float y = base;
        for (const Wave& w : shared)
            y += waveAt(w, std::round(w.cycles) * u + w.phase);
        float extra = 0;
        for (const Wave& w : own)
            extra += waveAt(w, w.cycles * u + w.phase);
        // The sheet's own waves are zero at both edges and reach full height 15% of the width
        // inwards.
        line.push_back({-width * 0.5f + width * u, y + extra * edgeWindow(u, 0.15f)});
    }
    return line;
}

Points hillFill(const Points& line, float bottom) {
    Points p = line;
    // The line must not be empty and should run left to right, as horizon() returns it: the fill
    // drops at the right end first, then goes back along `bottom`.
    p.push_back({line.back().x, bottom});
    p.push_back({line.front().x, bottom});
    return p;
}

} // namespace content::art::kit
