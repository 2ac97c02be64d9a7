#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

inline uint8_t toByte(float v) {
    v = v <= 0 ? 0 : v >= 1 ? 1 : v;
    return uint8_t(v * 255.0f + 0.5f);
}

// Straight-alpha "over" for one pixel; `a` in 0..256.
inline void blend(uint8_t* p, int r, int g, int b, int a) {
    if (a >= 256) {
        p[0] = uint8_t(r);
        p[1] = uint8_t(g);
        p[2] = uint8_t(b);
        p[3] = 255;
        return;
    }
    int ia = 256 - a;
    p[0] = uint8_t((r * a + p[0] * ia) >> 8);
    p[1] = uint8_t((g * a + p[1] * ia) >> 8);
    p[2] = uint8_t((b * a + p[2] * ia) >> 8);
    p[3] = uint8_t(std::min(255, a + ((p[3] * ia) >> 8)));
}

// `n` pixels of one colour from `p`: written when opaque (`a` 256), else blended one by one.
inline void span(uint8_t* p, int n, int r, int g, int b, int a) {
    if (a >= 256) {
        uint8_t px[4] = {uint8_t(r), uint8_t(g), uint8_t(b), 255};
        uint32_t word;
        std::memcpy(&word, px, 4);
        std::fill(reinterpret_cast<uint32_t*>(p), reinterpret_cast<uint32_t*>(p) + n, word);
        return;
    }
    for (int i = 0; i < n; ++i, p += 4)
        blend(p, r, g, b, a);
}

// The first pixel whose centre is at or right of x: pixels x0 <= i < x1 are covered for the
// half-open span [x0, x1), so a shared edge gives its pixels to one side only.
inline int firstCentreAtOrAfter(float x) {
    return int(std::ceil(x - 0.5f));
}

struct Edge {
    // From the upper end (smaller y) to the lower; x at a given y along it.
    float x0, y0, x1, y1;
    float xAt(float y) const {
        if (y1 == y0) return x0;
        return x0 + (x1 - x0) * (y - y0) / (y1 - y0);
    }
};

// Orders an edge's ends the same way whichever triangle it belongs to, so that a shared edge
// gives bit-identical x values on both sides.
Edge makeEdge(const RasterVertex& p, const RasterVertex& q) {
    bool pFirst = p.y < q.y || (p.y == q.y && p.x < q.x);
    const RasterVertex& a = pFirst ? p : q;
    const RasterVertex& b = pFirst ? q : p;
    return {a.x, a.y, b.x, b.y};
}

} // namespace

SoftwareRasterizer::SoftwareRasterizer(uint8_t* pixels, int width, int height, int pitch)
    : pixels_(pixels), width_(width), height_(height), pitch_(pitch), clipX1_(width),
      clipY1_(height) {}

void SoftwareRasterizer::setClip(Rect r) {
    if (r.w <= 0 || r.h <= 0) {
        clipX0_ = clipY0_ = 0;
        clipX1_ = width_;
        clipY1_ = height_;
        return;
    }
    clipX0_ = std::clamp(int(std::floor(r.x)), 0, width_);
    clipY0_ = std::clamp(int(std::floor(r.y)), 0, height_);
    clipX1_ = std::clamp(int(std::ceil(r.x + r.w)), 0, width_);
    clipY1_ = std::clamp(int(std::ceil(r.y + r.h)), 0, height_);
}

void SoftwareRasterizer::clear(Color c) {
    uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), 255};
    uint32_t word;
    std::memcpy(&word, px, 4);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels_ + size_t(y) * size_t(pitch_));
        std::fill(row, row + width_, word);
    }
}

void SoftwareRasterizer::triangle(const RasterVertex& v0, const RasterVertex& v1,
                                  const RasterVertex& v2, const Bitmap* tex) {
    if (tex && tex->empty()) return;
    const float area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
    // Nothing to draw for (nearly) no area or coordinates that are not numbers; slivers this
    // thin would only give wild colour gradients.
    if (!(std::fabs(area) > 1e-6f)) return;

    // Rows whose centres lie within the triangle's height, inside the clip.
    float minY = std::min({v0.y, v1.y, v2.y}), maxY = std::max({v0.y, v1.y, v2.y});
    int yStart = std::max(clipY0_, firstCentreAtOrAfter(minY));
    int yEnd = std::min(clipY1_, firstCentreAtOrAfter(maxY));
    if (yStart >= yEnd) return;

    // Attributes are affine over the triangle: value = base + dx * x + dy * y.
    const float inv = 1.0f / area;
    auto gradient = [&](float a0, float a1, float a2, float& dx, float& dy) {
        dx = ((a1 - a0) * (v2.y - v0.y) - (a2 - a0) * (v1.y - v0.y)) * inv;
        dy = ((a2 - a0) * (v1.x - v0.x) - (a1 - a0) * (v2.x - v0.x)) * inv;
    };
    float attr0[6] = {v0.r, v0.g, v0.b, v0.a, v0.u, v0.v};
    float attr1[6] = {v1.r, v1.g, v1.b, v1.a, v1.u, v1.v};
    float attr2[6] = {v2.r, v2.g, v2.b, v2.a, v2.u, v2.v};
    const int nattr = tex ? 6 : 4;
    float dx[6] = {}, dy[6] = {};
    for (int k = 0; k < nattr; ++k)
        gradient(attr0[k], attr1[k], attr2[k], dx[k], dy[k]);
    const bool uniform = !tex && v0.r == v1.r && v0.r == v2.r && v0.g == v1.g && v0.g == v2.g &&
                         v0.b == v1.b && v0.b == v2.b && v0.a == v1.a && v0.a == v2.a;
    const int ur = toByte(v0.r), ug = toByte(v0.g), ub = toByte(v0.b);
    const int ua = int(std::lround(std::clamp(v0.a, 0.0f, 1.0f) * 256.0f));
    if (uniform && ua <= 0) return;

    const Edge e[3] = {makeEdge(v0, v1), makeEdge(v1, v2), makeEdge(v2, v0)};
    for (int y = yStart; y < yEnd; ++y) {
        const float cy = float(y) + 0.5f;
        // The span: where the row's centre line crosses the edges it meets.
        float xl = 1e30f, xr = -1e30f;
        int crossings = 0;
        for (const Edge& ed : e) {
            if (cy < ed.y0 || cy >= ed.y1) continue; // half-open: a vertex row counts once
            float x = ed.xAt(cy);
            xl = std::min(xl, x);
            xr = std::max(xr, x);
            ++crossings;
        }
        if (crossings < 2) continue;
        int x0 = std::max(clipX0_, firstCentreAtOrAfter(xl));
        int x1 = std::min(clipX1_, firstCentreAtOrAfter(xr));
        if (x0 >= x1) continue;
        uint8_t* p = pixels_ + size_t(y) * size_t(pitch_) + size_t(x0) * 4;
        if (uniform) {
            span(p, x1 - x0, ur, ug, ub, ua);
            continue;
        }
        const float cx = float(x0) + 0.5f;
        float at[6];
        for (int k = 0; k < nattr; ++k)
            at[k] = attr0[k] + dx[k] * (cx - v0.x) + dy[k] * (cy - v0.y);
        // Fixed point along the span (16 fraction bits): colours in 0..255, texels in pixels.
        auto fix = [](float v) { return int32_t(std::lround(v * 65536.0f)); };
        int32_t c[4], dc[4];
        for (int k = 0; k < 4; ++k) {
            c[k] = fix(at[k] * 255.0f);
            dc[k] = fix(dx[k] * 255.0f);
        }
        auto channel = [](int32_t v) { return std::clamp(v >> 16, 0, 255); };
        if (!tex && dc[0] == 0 && dc[1] == 0 && dc[2] == 0 && dc[3] == 0) {
            // The colour does not change along the row (a vertical gradient: skies, hills,
            // panels, most of a frame's pixels): the same pixels as below, a colour a row.
            const int a = channel(c[3]);
            if (a <= 0) continue;
            span(p, x1 - x0, channel(c[0]), channel(c[1]), channel(c[2]), a + (a >> 7));
            continue;
        }
        if (!tex) {
            for (int x = x0; x < x1; ++x, p += 4) {
                int a = channel(c[3]);
                if (a > 0) blend(p, channel(c[0]), channel(c[1]), channel(c[2]), a + (a >> 7));
                for (int k = 0; k < 4; ++k)
                    c[k] += dc[k];
            }
            continue;
        }
        const int tw = tex->width, th = tex->height;
        const uint8_t* texels = tex->rgba.data();
        int32_t tu = fix(at[4] * float(tw) - 0.5f), tv = fix(at[5] * float(th) - 0.5f);
        const int32_t dtu = fix(dx[4] * float(tw)), dtv = fix(dx[5] * float(th));
        for (int x = x0; x < x1; ++x, p += 4) {
            // Bilinear, edges clamped, 8-bit weights.
            int ix = tu >> 16, iy = tv >> 16;
            int fx = (tu >> 8) & 255, fy = (tv >> 8) & 255;
            int xa = std::clamp(ix, 0, tw - 1), xb = std::clamp(ix + 1, 0, tw - 1);
            int ya = std::clamp(iy, 0, th - 1), yb = std::clamp(iy + 1, 0, th - 1);
            const uint8_t* t00 = texels + (size_t(ya) * size_t(tw) + size_t(xa)) * 4;
            const uint8_t* t10 = texels + (size_t(ya) * size_t(tw) + size_t(xb)) * 4;
            const uint8_t* t01 = texels + (size_t(yb) * size_t(tw) + size_t(xa)) * 4;
            const uint8_t* t11 = texels + (size_t(yb) * size_t(tw) + size_t(xb)) * 4;
            int w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy,
                w11 = fx * fy;
            int s[4];
            for (int k = 0; k < 4; ++k)
                s[k] = (t00[k] * w00 + t10[k] * w10 + t01[k] * w01 + t11[k] * w11 + 32768) >> 16;
            int a = (channel(c[3]) * s[3] + 127) / 255;
            if (a > 0)
                blend(p, (channel(c[0]) * s[0] + 127) / 255, (channel(c[1]) * s[1] + 127) / 255,
                      (channel(c[2]) * s[2] + 127) / 255, a + (a >> 7));
            for (int k = 0; k < 4; ++k)
                c[k] += dc[k];
            tu += dtu;
            tv += dtv;
        }
    }
}

} // namespace eng
