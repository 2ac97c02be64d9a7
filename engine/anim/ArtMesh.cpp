#include "engine/anim/ArtMesh.h"

#include "engine/core/Log.h"
#include "engine/render/VectorArt.h"

#include <cmath>

namespace eng {
namespace {

constexpr float kEpsilon = 1e-6f;
// Joins turn in steps of at most this many degrees; enough for outlines a few pixels wide.
constexpr float kJoinStepDeg = 30.0f;

float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += Vec2::cross(p[j], p[i]);
    return a * 0.5f;
}

bool pointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Inclusive of edges so that a reflex vertex touching the ear keeps it from being clipped.
    float d1 = Vec2::cross(b - a, p - a);
    float d2 = Vec2::cross(c - b, p - b);
    float d3 = Vec2::cross(a - c, p - c);
    return d1 >= -kEpsilon && d2 >= -kEpsilon && d3 >= -kEpsilon;
}

Color gradientAt(const VectorGradient& g, Vec2 p) {
    Vec2 axis = g.to - g.from;
    float len2 = Vec2::dot(axis, axis);
    float t = len2 > 0 ? clamp01(Vec2::dot(p - g.from, axis) / len2) : 0.0f;
    return g.colorFrom.mix(g.colorTo, t);
}

/// Drops repeated points (and a closing point equal to the first).
std::vector<Vec2> cleaned(const std::vector<Vec2>& pts, bool closed) {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (Vec2 p : pts)
        if (out.empty() || (p - out.back()).length() > kEpsilon) out.push_back(p);
    if (closed && out.size() > 1 && (out.front() - out.back()).length() <= kEpsilon) out.pop_back();
    return out;
}

/// Ear clipping of a simple polygon. Appends triangles (indices relative to `base`); false when
/// the outline is not simple (no ear found), in which case nothing is appended.
bool triangulate(const std::vector<Vec2>& poly, uint32_t base, std::vector<uint32_t>& out) {
    size_t n = poly.size();
    std::vector<uint32_t> idx(n);
    bool ccw = signedArea(poly) > 0;
    for (size_t i = 0; i < n; ++i)
        idx[i] = uint32_t(ccw ? i : n - 1 - i);
    std::vector<uint32_t> tris;
    tris.reserve((n - 2) * 3);
    size_t guard = 0;
    size_t i = 0;
    while (idx.size() > 3) {
        size_t m = idx.size();
        uint32_t ia = idx[(i + m - 1) % m], ib = idx[i % m], ic = idx[(i + 1) % m];
        Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
        bool ear = Vec2::cross(b - a, c - b) > kEpsilon;
        if (ear) {
            for (size_t k = 0; k < m && ear; ++k) {
                uint32_t ip = idx[k];
                if (ip == ia || ip == ib || ip == ic) continue;
                if (pointInTriangle(poly[ip], a, b, c)) ear = false;
            }
        }
        if (ear) {
            tris.insert(tris.end(), {base + ia, base + ib, base + ic});
            idx.erase(idx.begin() + long(i % m));
            guard = 0;
            if (i >= idx.size()) i = 0;
            continue;
        }
        // A collinear point makes no ear and no triangle: drop it.
        if (std::fabs(Vec2::cross(b - a, c - b)) <= kEpsilon) {
            idx.erase(idx.begin() + long(i % m));
            guard = 0;
            if (i >= idx.size()) i = 0;
            continue;
        }
        i = (i + 1) % m;
        if (++guard > m) return false;
    }
    if (idx.size() == 3) tris.insert(tris.end(), {base + idx[0], base + idx[1], base + idx[2]});
    out.insert(out.end(), tris.begin(), tris.end());
    return true;
}

struct Builder {
    ArtMesh& mesh;

    uint32_t vertex(Vec2 p, const Color& c) {
        mesh.positions.push_back(p);
        mesh.colors.push_back(c);
        return uint32_t(mesh.positions.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }

    /// `local` is the outline before placement: a gradient is laid out in the picture's units.
    void fill(const std::vector<Vec2>& poly, const std::vector<Vec2>& local,
              const VectorShape& shape, const std::string& artName) {
        uint32_t base = uint32_t(mesh.positions.size());
        for (size_t i = 0; i < poly.size(); ++i)
            vertex(poly[i], shape.gradient ? gradientAt(*shape.gradient, local[i]) : shape.fill);
        if (!triangulate(poly, base, mesh.indices)) {
            Log::warning("vector art '" + artName +
                         "': a shape's outline crosses itself; filled as a fan instead");
            for (size_t i = 1; i + 1 < poly.size(); ++i)
                tri(base, base + uint32_t(i), base + uint32_t(i + 1));
        }
    }

    void stroke(const std::vector<Vec2>& pts, bool closed, float width, const Color& c) {
        float h = width * 0.5f;
        size_t n = pts.size();
        size_t segs = closed ? n : n - 1;
        auto normal = [&](size_t s) {
            Vec2 d = pts[(s + 1) % n] - pts[s];
            float len = d.length();
            return len > kEpsilon ? Vec2{-d.y / len, d.x / len} : Vec2{0, 0};
        };
        for (size_t s = 0; s < segs; ++s) {
            Vec2 a = pts[s], b = pts[(s + 1) % n], nn = normal(s) * h;
            uint32_t v0 = vertex(a + nn, c), v1 = vertex(a - nn, c);
            uint32_t v2 = vertex(b - nn, c), v3 = vertex(b + nn, c);
            tri(v0, v1, v2);
            tri(v0, v2, v3);
        }
        // Round joins fill the wedge on the outer side of each corner.
        size_t first = closed ? 0 : 1, last = closed ? n : n - 1;
        for (size_t k = first; k < last; ++k) {
            size_t prev = (k + segs - 1) % segs, next = k % segs;
            Vec2 n0 = normal(prev), n1 = normal(next);
            float turn = Vec2::cross(n0, n1);
            if (std::fabs(turn) <= kEpsilon && Vec2::dot(n0, n1) > 0) continue;
            // Left turn: the gap opens on the right (-normal) side, and the other way round.
            float side = turn > 0 ? -1.0f : 1.0f;
            Vec2 from = n0 * side, to = n1 * side;
            float a0 = std::atan2(from.y, from.x), a1 = std::atan2(to.y, to.x);
            float sweep = a1 - a0;
            while (sweep > kPi)
                sweep -= 2 * kPi;
            while (sweep < -kPi)
                sweep += 2 * kPi;
            int steps = std::max(1, int(std::ceil(std::fabs(sweep) * kRadToDeg / kJoinStepDeg)));
            Vec2 p = pts[k % n];
            uint32_t centre = vertex(p, c);
            uint32_t prevV = vertex(p + from * h, c);
            for (int st = 1; st <= steps; ++st) {
                float ang = a0 + sweep * float(st) / float(steps);
                uint32_t v = vertex(p + Vec2{std::cos(ang), std::sin(ang)} * h, c);
                tri(centre, prevV, v);
                prevV = v;
            }
        }
    }
};

void computeBounds(ArtMesh& m) {
    if (m.positions.empty()) return;
    Bounds b{m.positions[0], m.positions[0]};
    for (Vec2 p : m.positions) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    m.bounds = b;
}

} // namespace

ArtMesh ArtMesh::build(const VectorArt& art, const Affine& place) {
    ArtMesh mesh;
    Builder b{mesh};
    for (const VectorShape& shape : art.shapes) {
        // Points are cleaned in the picture's units, so placed and unplaced outlines stay
        // index for index (the gradient is evaluated on the latter).
        std::vector<Vec2> local = cleaned(shape.points, shape.closed);
        std::vector<Vec2> pts;
        pts.reserve(local.size());
        for (Vec2 p : local)
            pts.push_back(place.apply(p));
        // Strokes are given in picture units; scale them like the picture.
        float widthScale = std::sqrt(std::fabs(place.determinant()));
        bool fills = shape.closed && (shape.gradient || shape.fill.a > 0);
        if (fills) {
            if (pts.size() >= 3)
                b.fill(pts, local, shape, art.name);
            else
                Log::warning("vector art '" + art.name + "': a filled shape needs three points");
        }
        if (shape.outlineWidth > 0 && shape.outline.a > 0 && pts.size() >= 2)
            b.stroke(pts, shape.closed && pts.size() >= 3, shape.outlineWidth * widthScale,
                     shape.outline);
    }
    computeBounds(mesh);
    return mesh;
}

ArtMesh ArtMesh::softCircle(int segments) {
    segments = std::max(segments, 3);
    ArtMesh m;
    m.positions.push_back({0, 0});
    m.colors.push_back({1, 1, 1, 1});
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        m.positions.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
        m.colors.push_back({1, 1, 1, 0});
    }
    for (int i = 0; i < segments; ++i)
        m.indices.insert(m.indices.end(), {0u, uint32_t(1 + i), uint32_t(1 + (i + 1) % segments)});
    computeBounds(m);
    return m;
}

ArtMesh ArtMesh::square() {
    ArtMesh m;
    m.positions = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    m.colors.assign(4, Color{1, 1, 1, 1});
    m.indices = {0, 1, 2, 0, 2, 3};
    computeBounds(m);
    return m;
}

} // namespace eng
