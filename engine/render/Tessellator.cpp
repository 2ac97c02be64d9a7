#include "engine/render/Tessellator.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Points closer than this fraction of the outline's size count as the same point; turns
// flatter than it count as straight.
constexpr float kRelativeEpsilon = 1e-6f;

float cross3(Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::cross(b - a, c - b);
}

// Inclusive: a vertex lying on an ear's edge blocks the ear, or the ear would cut across it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float eps) {
    float d1 = Vec2::cross(b - a, p - a);
    float d2 = Vec2::cross(c - b, p - b);
    float d3 = Vec2::cross(a - c, p - c);
    return d1 >= -eps && d2 >= -eps && d3 >= -eps;
}

float extentOf(const std::vector<Vec2>& pts) {
    if (pts.empty()) return 0;
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return std::max(hi.x - lo.x, hi.y - lo.y);
}

Vec2 normalized(Vec2 v) {
    float l = v.length();
    return l > 0 ? v / l : Vec2{};
}

// Appends a fan around `centre` sweeping from angle a0 by `sweep` radians (either sign).
void arcFan(Vec2 centre, float radius, float a0, float sweep, std::vector<Vec2>& pos,
            std::vector<uint32_t>& idx, uint32_t base) {
    // 22.5 degrees a segment keeps outlines round at the sizes pictures are drawn.
    int segments = std::max(1, int(std::ceil(std::fabs(sweep) / (kPi / 8))));
    uint32_t c = uint32_t(pos.size()) - base;
    pos.push_back(centre);
    for (int i = 0; i <= segments; ++i) {
        float a = a0 + sweep * float(i) / float(segments);
        pos.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
        if (i > 0) {
            uint32_t k = uint32_t(pos.size()) - base - 1;
            idx.insert(idx.end(), {c, k - 1, k});
        }
    }
}

// Whether two edges that share no end cross each other (touching counts as crossing).
bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float eps) {
    float d1 = Vec2::cross(b - a, c - a), d2 = Vec2::cross(b - a, d - a);
    float d3 = Vec2::cross(d - c, a - c), d4 = Vec2::cross(d - c, b - c);
    return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
           ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
}

bool crossesItself(const std::vector<Vec2>& pts, const std::vector<uint32_t>& poly, float eps) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // neighbours through the closing edge
            if (segmentsCross(pts[poly[i]], pts[poly[(i + 1) % n]], pts[poly[j]],
                              pts[poly[(j + 1) % n]], eps))
                return true;
        }
    return false;
}

} // namespace

float Tessellator::signedArea(const std::vector<Vec2>& points) {
    double a = 0;
    size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = points[i], q = points[(i + 1) % n];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    return float(a * 0.5);
}

bool Tessellator::fill(const std::vector<Vec2>& points, std::vector<uint32_t>& out) {
    float extent = extentOf(points);
    float eps = kRelativeEpsilon * extent;
    float areaEps = eps * extent;

    // Work on indices so the triangles refer to the caller's points; drop repeated points.
    std::vector<uint32_t> poly;
    poly.reserve(points.size());
    for (uint32_t i = 0; i < points.size(); ++i) {
        if (!poly.empty() && (points[i] - points[poly.back()]).length() <= eps) continue;
        poly.push_back(i);
    }
    while (poly.size() > 1 && (points[poly.front()] - points[poly.back()]).length() <= eps)
        poly.pop_back();
    if (poly.size() < 3) return false;

    double area2 = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = points[poly[i]], q = points[poly[(i + 1) % poly.size()]];
        area2 += double(p.x) * q.y - double(q.x) * p.y;
    }
    if (std::fabs(area2) <= double(areaEps)) return false;
    if (area2 < 0) std::reverse(poly.begin(), poly.end());

    // Ear clipping also gets through many crossing outlines, with triangles outside the shape;
    // the caller is told, the picture still shows.
    bool simple = !crossesItself(points, poly, areaEps);
    size_t cursor = 0;
    size_t sinceLastClip = 0;
    while (poly.size() > 3) {
        size_t n = poly.size();
        size_t i = cursor % n;
        size_t ip = (i + n - 1) % n, in = (i + 1) % n;
        Vec2 a = points[poly[ip]], b = points[poly[i]], c = points[poly[in]];
        float turn = cross3(a, b, c);
        bool clip = false, emit = false;
        if (std::fabs(turn) <= areaEps) {
            clip = true; // a point on a straight line (or a zero-width spike) adds no area
        } else if (turn > areaEps) {
            clip = true;
            emit = true;
            for (size_t j = 0; j < n && clip; ++j) {
                if (j == ip || j == i || j == in) continue;
                Vec2 p = points[poly[j]];
                if ((p - a).length() <= eps || (p - b).length() <= eps || (p - c).length() <= eps)
                    continue;
                if (insideTriangle(p, a, b, c, areaEps)) clip = false;
            }
        }
        if (clip) {
            if (emit) out.insert(out.end(), {poly[ip], poly[i], poly[in]});
            poly.erase(poly.begin() + long(i));
            cursor = i == 0 ? 0 : i - 1;
            sinceLastClip = 0;
            continue;
        }
        cursor = i + 1;
        if (++sinceLastClip > n) {
            // A full turn without an ear: the outline crosses itself (or rounding ate an ear).
            // Close what is left with a fan so the shape still shows.
            for (size_t k = 1; k + 1 < n; ++k)
                out.insert(out.end(), {poly[0], poly[k], poly[k + 1]});
            return false;
        }
    }
    if (cross3(points[poly[0]], points[poly[1]], points[poly[2]]) > areaEps)
        out.insert(out.end(), {poly[0], poly[1], poly[2]});
    return simple;
}

void Tessellator::stroke(const std::vector<Vec2>& points, bool closed, float width,
                         std::vector<Vec2>& positions, std::vector<uint32_t>& indices) {
    if (width <= 0) return;
    float eps = kRelativeEpsilon * std::max(extentOf(points), width);
    std::vector<Vec2> pts;
    pts.reserve(points.size());
    for (Vec2 p : points)
        if (pts.empty() || (p - pts.back()).length() > eps) pts.push_back(p);
    if (closed)
        while (pts.size() > 1 && (pts.front() - pts.back()).length() <= eps)
            pts.pop_back();
    if (pts.size() < 2) return;

    const float hw = width * 0.5f;
    const uint32_t base = uint32_t(positions.size());
    const size_t n = pts.size();
    const size_t segments = closed ? n : n - 1;
    std::vector<Vec2> dirs(segments);
    for (size_t s = 0; s < segments; ++s)
        dirs[s] = normalized(pts[(s + 1) % n] - pts[s]);

    for (size_t s = 0; s < segments; ++s) {
        Vec2 p = pts[s], q = pts[(s + 1) % n];
        Vec2 nrm{-dirs[s].y * hw, dirs[s].x * hw};
        uint32_t k = uint32_t(positions.size()) - base;
        positions.insert(positions.end(), {p + nrm, p - nrm, q - nrm, q + nrm});
        indices.insert(indices.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    }

    // Joins: the quads overlap on the inside of a bend; a fan fills the wedge on the outside.
    auto join = [&](Vec2 at, Vec2 din, Vec2 dout) {
        float turn = Vec2::cross(din, dout);
        if (std::fabs(turn) < 1e-6f && Vec2::dot(din, dout) > 0) return;
        // Outer side: right of the path for a left turn, left for a right turn.
        Vec2 nin = turn > 0 ? Vec2{din.y, -din.x} : Vec2{-din.y, din.x};
        Vec2 nout = turn > 0 ? Vec2{dout.y, -dout.x} : Vec2{-dout.y, dout.x};
        float a0 = std::atan2(nin.y, nin.x);
        float sweep = std::atan2(Vec2::cross(nin, nout), Vec2::dot(nin, nout));
        arcFan(at, hw, a0, sweep, positions, indices, base);
    };
    if (closed) {
        for (size_t v = 0; v < n; ++v)
            join(pts[v], dirs[(v + segments - 1) % segments], dirs[v]);
    } else {
        for (size_t v = 1; v + 1 < n; ++v)
            join(pts[v], dirs[v - 1], dirs[v]);
        // Round caps: half discs facing away from the line.
        Vec2 d0 = dirs.front(), d1 = dirs.back();
        arcFan(pts.front(), hw, std::atan2(d0.x, -d0.y), kPi, positions, indices, base);
        arcFan(pts.back(), hw, std::atan2(-d1.x, d1.y), kPi, positions, indices, base);
    }
}

} // namespace eng
