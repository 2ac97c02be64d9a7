/*
 * Turns simple shape descriptions into point lists and wraps those lists in vector shapes ready to
 * draw. The outline builders return plain points, which callers may smooth, transform, mirror or
 * join before handing them to one of the paint functions; those take the list by value and move it
 * into the shape. Angles are in degrees at the interface and become radians just before the sine
 * and cosine. Finished pictures can then be merged into a larger one through an affine map.
 */
#include "content/art/characters/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace content::art::kit {

namespace {

constexpr Color kShadeTarget = Color::hex(0x3a2a5c);

// Catmull-Rom span between p1 and p2, with p0 and p3 only steering the tangents: t = 0 gives
// exactly p1 and t = 1 exactly p2, so neighbouring spans meet.
Vec2 catmull(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

} // namespace

Color shade(Color c, float amount) {
    Color s = c.mix(kShadeTarget, amount);
    // Keeps the fill's own alpha whatever the mix made of it, so a translucent fill gets an
    // equally translucent shade.
    s.a = c.a;
    return s;
}

Color tint(Color c, float amount) {
    Color s = c.mix(Color{1, 1, 1, 1}, amount);
    s.a = c.a;
    return s;
}

Points ellipse(Vec2 centre, float rx, float ry, int segments) {
    Points p;
    p.reserve(size_t(segments));
    // Stops one step short of the full turn, as the closed shape joins the last point to the
    // first.
    for (int i = 0; i < segments; ++i) {
        float a = 2 * eng::kPi * float(i) / float(segments);
        p.push_back({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry});
    }
    return p;
}

Points circle(Vec2 centre, float r, int segments) {
    return ellipse(centre, r, r, segments);
}

Points arc(Vec2 centre, float rx, float ry, float a0, float a1, int segments) {
    Points p;
    // Gives segments + 1 points. With a1 below a0 the arc runs clockwise, which helps when joining
    // a return edge. `segments` is the divisor and must be at least 1.
    for (int i = 0; i <= segments; ++i) {
        float a = (a0 + (a1 - a0) * float(i) / float(segments)) * eng::kDegToRad;
        p.push_back({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry});
    }
    return p;
}

Points roundedRect(Vec2 mn, Vec2 mx, float radius, int segments) {
    // Corners can't be larger than half the shorter side; at exactly half, the short ends become
    // semicircles.
    radius = std::min({radius, (mx.x - mn.x) * 0.5f, (mx.y - mn.y) * 0.5f});
    Points p;
    auto corner = [&](Vec2 c, float from) {
        Points a = arc(c, radius, radius, from, from + 90, segments);
        p.insert(p.end(), a.begin(), a.end());
    };
    // Counter-clockwise from the lower right, so each corner ends where the next straight edge
    // begins.
    corner({mx.x - radius, mn.y + radius}, -90);
    corner({mx.x - radius, mx.y - radius}, 0);
    corner({mn.x + radius, mx.y - radius}, 90);
    corner({mn.x + radius, mn.y + radius}, 180);
    return p;
}

Points star(Vec2 centre, float outer, float inner, int tips, float turnDeg) {
    Points p;
    for (int i = 0; i < tips * 2; ++i) {
        // Half a tip per step: five tips give ten points 36 degrees apart, outer and inner in
        // turn.
        float a = eng::kPi * 0.5f + eng::kPi * float(i) / float(tips) + turnDeg * eng::kDegToRad;
        float r = i % 2 ? inner : outer;
        p.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
    }
    return p;
}

Points capsule(Vec2 a, Vec2 b, float ra, float rb, int segments) {
    Vec2 d = b - a;
    float angle = std::atan2(d.y, d.x) * eng::kRadToDeg;
    // Both caps are measured from the direction a to b. For a level limb the far cap runs -90 to
    // 90 and the near one 90 to 270, and the gaps between them form the sides.
    Points p = arc(b, rb, rb, angle - 90, angle + 90, segments);
    Points q = arc(a, ra, ra, angle + 90, angle + 270, segments);
    p.insert(p.end(), q.begin(), q.end());
    return p;
}

Points smooth(const Points& through, int steps) {
    Points out;
    size_t n = through.size();
    if (n < 3) return through;
    for (size_t i = 0; i < n; ++i) {
        // Indices wrap, so the last span leads back to the first point.
        Vec2 p0 = through[(i + n - 1) % n], p1 = through[i], p2 = through[(i + 1) % n],
             p3 = through[(i + 2) % n];
        for (int s = 0; s < steps; ++s)
            out.push_back(catmull(p0, p1, p2, p3, float(s) / float(steps)));
    }
    return out;
}

Points smoothOpen(const Points& through, int steps) {
    Points out;
    size_t n = through.size();
    if (n < 3) return through;
    for (size_t i = 0; i + 1 < n; ++i) {
        // The ends have no outer neighbour, so the end point itself stands in for it.
        Vec2 p0 = through[i == 0 ? 0 : i - 1], p1 = through[i], p2 = through[i + 1],
             p3 = through[std::min(i + 2, n - 1)];
        for (int s = 0; s < steps; ++s)
            out.push_back(catmull(p0, p1, p2, p3, float(s) / float(steps)));
    }
    // Spans leave out their own end, so the final point has to be added here.
    out.push_back(through.back());
    return out;
}

Path& Path::to(Vec2 p) {
    pts_.push_back(p);
    return *this;
}

Path& Path::quad(Vec2 c, Vec2 p, int steps) {
    // The curve starts at the last point already stored, hence the loop from 1. It is copied
    // because push_back may move the storage.
    Vec2 a = pts_.back();
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps), u = 1 - t;
        pts_.push_back(a * (u * u) + c * (2 * u * t) + p * (t * t));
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

Points mirroredX(const Points& pts) {
    Points out;
    out.reserve(pts.size());
    // Mirroring flips the winding; walking backwards restores it, and lets a mirrored half be
    // appended to the original.
    for (auto it = pts.rbegin(); it != pts.rend(); ++it)
        out.push_back({-it->x, it->y});
    return out;
}

Points reversed(Points pts) {
    std::reverse(pts.begin(), pts.end());
    return pts;
}

eng::VectorShape paint(Points pts, Color fill, float line, float shadeAmount) {
    eng::VectorShape s;
    float top = -1e30f, bottom = 1e30f;
    for (Vec2 p : pts) {
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    s.points = std::move(pts);
    s.fill = fill;
    s.outline = kInk;
    s.outlineWidth = line;
    // An empty list leaves top below bottom, and a level line has no height; both stay without a
    // gradient.
    if (shadeAmount > 0 && top > bottom) {
        // The light comes from above: the upper third keeps the fill, the shade gathers below.
        float h = top - bottom;
        s.gradient =
            eng::VectorGradient{{0, top - h * 0.3f}, {0, bottom}, fill, shade(fill, shadeAmount)};
    }
    return s;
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
    s.fill = {0, 0, 0, 0};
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

void append(eng::VectorArt& dst, const eng::VectorArt& src, const eng::Affine& m) {
    // Square root of the area scale, a mean length scale: doubling both axes gives determinant 4
    // and doubles the stroke. The absolute value keeps mirrored maps valid.
    float widthScale = std::sqrt(std::fabs(m.determinant()));
    // `dst` must be a different picture from `src`, since adding shapes would disturb this loop.
    for (const eng::VectorShape& s : src.shapes) {
        eng::VectorShape t = s;
        t.points = transformed(s.points, m);
        t.outlineWidth = s.outlineWidth * widthScale;
        if (t.gradient) {
            t.gradient->from = m.apply(s.gradient->from);
            t.gradient->to = m.apply(s.gradient->to);
        }
        dst.shapes.push_back(std::move(t));
    }
}

} // namespace content::art::kit
