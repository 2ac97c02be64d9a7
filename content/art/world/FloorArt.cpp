// Floor blocks and goal gates. A block is three layers: the pillar that reaches down through
// every cliff, the block face with the map's details, and the lip on top whose upper edge (its
// outline included) is exactly the contact box's top, so feet meet the drawn edge.
#include "content/art/ArtKit.h"
#include "content/art/world/StagePalette.h"
#include "content/art/world/WorldArtBuild.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content::art::world::build {

using namespace kit;
using eng::VectorArt;

namespace {

constexpr Color h(unsigned rgb) {
    return Color::hex(rgb);
}

constexpr int kMeadow = 0, kSwamp = 1, kCave = 2, kDesert = 3, kSnow = 4, kVolcano = 5, kForest = 6,
              kCatsle = 7;

/// Ink outline of floors and gates: thicker than the figures' so the landing edge is the
/// strongest line on the screen.
constexpr float kFloorLine = 0.1f;

struct LipStyle {
    float depth;    // how far the top band reaches down
    float bump;     // size of the scallops, drips or teeth of its lower edge
    float period;   // their spacing
    bool jagged;    // teeth instead of round scallops
    float dripping; // share of long drips among the scallops (moss, snow)
};

LipStyle lipStyle(int stage) {
    switch (stage) {
    case kMeadow:
        return {0.55f, 0.22f, 0.85f, false, 0.0f};
    case kSwamp:
        return {0.5f, 0.3f, 0.7f, false, 0.35f};
    case kCave:
        return {0.42f, 0.16f, 0.55f, true, 0.0f};
    case kDesert:
        return {0.5f, 0.12f, 1.6f, false, 0.0f};
    case kSnow:
        return {0.7f, 0.2f, 1.1f, false, 0.25f};
    case kVolcano:
        return {0.5f, 0.18f, 0.6f, true, 0.0f};
    case kForest:
        return {0.5f, 0.26f, 0.75f, false, 0.15f};
    default:
        return {0.58f, 0.0f, 1.0f, false, 0.0f}; // the castle's carpet has a straight hem
    }
}

/// The lip's outline: a straight top at `top` (the stroke's outer edge lands on the box top),
/// rounded ends and a lower edge of scallops or teeth, walked right to left.
Points lipOutline(float x0, float x1, float top, const LipStyle& st, Scatter& rnd) {
    const float half = kFloorLine * 0.5f;
    float yt = top - half;
    float xl = x0 + half, xr = x1 - half;
    float yb = top - st.depth;
    Points p;
    p.push_back({xl + 0.12f, yt});
    p.push_back({xr - 0.12f, yt});
    p.push_back({xr, yt - 0.12f});
    p.push_back({xr, yb + 0.05f});
    float span = xr - xl;
    int n = std::max(1, int(std::round(span / st.period)));
    float step = span / float(n);
    for (int i = 0; i < n; ++i) {
        float a = xr - step * float(i), b = a - step;
        float depth = st.bump * rnd.range(0.7f, 1.15f);
        if (st.dripping > 0 && rnd.next() < st.dripping) depth *= 2.6f;
        if (st.bump <= 0) {
            p.push_back({b, yb});
            continue;
        }
        if (st.jagged) {
            p.push_back({(a + b) * 0.5f + rnd.range(-0.1f, 0.1f) * step, yb - depth});
            p.push_back({b, yb});
        } else {
            const int k = 6;
            for (int j = 1; j <= k; ++j) {
                float t = float(j) / float(k);
                p.push_back({a + (b - a) * t, yb - depth * std::sin(eng::kPi * t)});
            }
        }
    }
    p.back() = {xl, yb + 0.05f};
    p.push_back({xl, yt - 0.12f});
    return p;
}

void blockDetails(VectorArt& a, int stage, float x0, float x1, float top, float bottom,
                  const StagePalette& pal, Scatter& rnd) {
    float w = x1 - x0;
    Color det = pal.detail;
    switch (stage) {
    case kMeadow:
    case kForest: {
        int n = int(w * 0.55f);
        for (int i = 0; i < n; ++i) {
            float x = rnd.range(x0 + 0.5f, x1 - 0.5f), y = rnd.range(bottom + 0.4f, top - 0.2f);
            float r = rnd.range(0.12f, 0.26f);
            a.add(paint(ellipse({x, y}, r * 1.4f, r, 10), mixRgb(det, pal.body, 0.25f), 0.045f,
                        0.25f, kWorldShade));
            a.add(flat(ellipse({x - r * 0.35f, y + r * 0.3f}, r * 0.5f, r * 0.25f, 8),
                       tint(det, 0.35f)));
        }
        for (int i = 0; i < int(w * 0.12f); ++i) {
            float x = rnd.range(x0 + 1, x1 - 1);
            a.add(stroke(smoothOpen({{x, top - 0.1f},
                                     {x + rnd.range(-0.3f, 0.3f), top - 0.6f},
                                     {x + rnd.range(-0.5f, 0.5f), top - 1.1f}}),
                         0.06f, shade(pal.body, 0.35f, kWorldShade)));
        }
        break;
    }
    case kSwamp: {
        for (int i = 0; i < int(w * 0.3f); ++i) {
            float x = rnd.range(x0 + 0.6f, x1 - 0.6f);
            float len = rnd.range(0.8f, 1.8f);
            a.add(stroke(smoothOpen({{x, top - 0.1f},
                                     {x + rnd.range(-0.3f, 0.3f), top - len * 0.5f},
                                     {x + rnd.range(-0.6f, 0.6f), top - len}}),
                         0.07f, tint(det, 0.15f)));
        }
        for (int i = 0; i < int(w * 0.25f); ++i) {
            float x = rnd.range(x0 + 0.6f, x1 - 0.6f), y = rnd.range(bottom + 0.3f, top - 0.8f);
            a.add(
                flat(ellipse({x, y}, rnd.range(0.3f, 0.7f), 0.07f, 10), pal.lip.withAlpha(0.35f)));
        }
        break;
    }
    case kCave: {
        for (int i = 0; i < int(w * 0.18f); ++i) {
            float x = rnd.range(x0 + 0.8f, x1 - 0.8f), y = rnd.range(bottom + 0.6f, top - 0.8f);
            a.add(
                stroke({{x, y}, {x + 0.3f, y - 0.25f}, {x + 0.2f, y - 0.6f}, {x + 0.5f, y - 0.8f}},
                       0.05f, shade(pal.body, 0.5f, kWorldShade)));
        }
        for (int i = 0; i < int(w * 0.12f); ++i) {
            float x = rnd.range(x0 + 0.8f, x1 - 0.8f), y = rnd.range(bottom + 0.3f, top - 0.9f);
            Color c = i % 2 ? pal.accent : pal.accent2;
            float s = rnd.range(0.18f, 0.3f);
            a.add(flat(circle({x, y}, s * 1.8f, 14), c.withAlpha(0.18f)));
            a.add(
                paint({{x, y + s * 1.4f}, {x - s * 0.6f, y}, {x, y - s * 0.6f}, {x + s * 0.6f, y}},
                      c, 0.04f, 0.3f, kWorldShade));
            a.add(flat({{x, y + s * 1.2f}, {x - s * 0.25f, y + 0.05f}, {x, y - s * 0.1f}},
                       tint(c, 0.6f)));
        }
        break;
    }
    case kDesert: {
        for (int band = 0; band < 3; ++band) {
            float y = top - 0.95f - 0.62f * float(band);
            if (y < bottom) break;
            Points line;
            int n = int(w / 0.8f);
            for (int i = 0; i <= n; ++i) {
                float x = x0 + 0.15f + (w - 0.3f) * float(i) / float(n);
                line.push_back({x, y + 0.08f * std::sin(x * 0.9f + float(band) * 1.7f)});
            }
            a.add(stroke(line, 0.09f,
                         band % 2 ? shade(pal.body, 0.18f, kWorldShade) : tint(pal.body, 0.22f)));
        }
        for (int i = 0; i < int(w * 0.15f); ++i) {
            float x = rnd.range(x0 + 0.6f, x1 - 0.6f), y = rnd.range(bottom + 0.3f, top - 0.9f);
            a.add(flat(ellipse({x, y}, 0.16f, 0.1f, 8), det));
        }
        break;
    }
    case kSnow: {
        for (int i = 0; i < int(w * 0.2f); ++i) {
            float x = rnd.range(x0 + 0.8f, x1 - 0.8f), y = rnd.range(bottom + 0.5f, top - 1.0f);
            a.add(stroke({{x, y}, {x + 0.25f, y - 0.2f}, {x + 0.15f, y - 0.5f}}, 0.05f,
                         tint(pal.body, 0.5f)));
        }
        for (int i = 0; i < int(w * 0.2f); ++i) {
            float x = rnd.range(x0 + 0.5f, x1 - 0.5f), y = rnd.range(bottom + 0.3f, top - 1.0f);
            float r = rnd.range(0.14f, 0.26f);
            a.add(paint(ellipse({x, y}, r * 1.3f, r, 10), det, 0.04f, 0.25f, kWorldShade));
            a.add(flat(ellipse({x, y + r * 0.6f}, r * 1.1f, r * 0.35f, 10), h(0xffffff)));
        }
        break;
    }
    case kVolcano: {
        for (int i = 0; i < int(w * 0.16f); ++i) {
            float x = rnd.range(x0 + 0.8f, x1 - 0.8f), y = top - 0.35f;
            Points crack{{x, y}};
            float cx = x, cy = y;
            int segs = 3 + int(rnd.next() * 3);
            for (int s = 0; s < segs; ++s) {
                cx += rnd.range(-0.35f, 0.35f);
                cy -= rnd.range(0.25f, 0.5f);
                crack.push_back({cx, std::max(cy, bottom + 0.2f)});
            }
            a.add(stroke(crack, 0.16f, pal.accent.withAlpha(0.35f)));
            a.add(stroke(crack, 0.07f, pal.accent2));
        }
        for (int i = 0; i < int(w * 0.2f); ++i) {
            float x = rnd.range(x0 + 0.5f, x1 - 0.5f), y = rnd.range(bottom + 0.3f, top - 0.9f);
            float r = rnd.range(0.12f, 0.24f);
            a.add(flat(ellipse({x, y}, r * 1.4f, r, 8), det));
        }
        break;
    }
    default: { // castle: dressed stone, courses of bricks
        float courseH = 0.62f;
        int row = 0;
        for (float y = top - 0.52f; y - courseH > bottom - 0.01f; y -= courseH, ++row) {
            float brick = 1.5f;
            float off = row % 2 ? brick * 0.5f : 0.0f;
            for (float x = x0 + 0.2f - off; x < x1 - 0.2f; x += brick) {
                float bx0 = std::max(x + 0.05f, x0 + 0.2f),
                      bx1 = std::min(x + brick - 0.05f, x1 - 0.2f);
                if (bx1 - bx0 < 0.25f) continue;
                Color c = mixRgb(pal.body, det, rnd.range(0.0f, 0.5f));
                a.add(vertical(roundedRect({bx0, y - courseH + 0.06f}, {bx1, y - 0.04f}, 0.08f, 2),
                               tint(c, 0.12f), shade(c, 0.15f, kWorldShade)));
            }
        }
        break;
    }
    }
}

/// The finish line on the goal block's face: a checkered panel under its centre.
void finishPanel(VectorArt& a, float top) {
    const float s = 0.4f;
    float y0 = top - 0.75f;
    Points frame = rect({-1.6f - 0.08f, y0 - 2 * s - 0.08f}, {1.6f + 0.08f, y0 + 0.08f});
    a.add(flat(frame, kInk));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 8; ++c) {
            float x = -1.6f + s * float(c), y = y0 - s * float(r);
            a.add(flat(rect({x, y - s}, {x + s, y}), (r + c) % 2 ? h(0x2a1d33) : h(0xfaf6ea)));
        }
}

} // namespace

eng::VectorArt floorSegment(int stage, int kind, float width, float height) {
    const StagePalette& pal = stagePalette(stage);
    const LipStyle st = lipStyle(stage);
    VectorArt a;
    a.name = std::string("Floor_") + stageName(stage) + "_" + std::to_string(kind);
    Scatter rnd(uint32_t(stage * 131 + kind * 17) + uint32_t(width * 8));

    const float top = height * 0.5f;
    const float x0 = -width * 0.5f, x1 = width * 0.5f;
    const float faceBottom = top - std::max(height, 1.0f) - 0.35f;
    const float inset = std::min(0.22f, width * 0.05f);
    const float pillarInset = std::min(0.55f, width * 0.1f);

    // The pillar: darker the deeper it goes, so that stacked cliffs read as depth.
    float deepStart = faceBottom - 12.0f;
    Points pillar = rect({x0 + pillarInset, deepStart}, {x1 - pillarInset, faceBottom + 0.2f});
    a.add(vertical(pillar, shade(pal.body, 0.35f, kWorldShade), pal.bodyDeep, kFloorLine));
    a.add(vertical(
        rect({x0 + pillarInset, top - kFloorPillarDepth}, {x1 - pillarInset, deepStart + 0.01f}),
        pal.bodyDeep, pal.bodyDeep, kFloorLine));
    // A soft band of light down the pillar's left side gives it a round, solid look.
    a.add(flat(rect({x0 + pillarInset + 0.25f, deepStart}, {x0 + pillarInset + 0.55f, faceBottom}),
               tint(pal.body, 0.15f).withAlpha(0.25f)));

    // The face of the block, with a rounded lower rim.
    Points face{{x1 - inset, top - 0.3f},        {x1 - inset, faceBottom + 0.3f},
                {x1 - inset - 0.3f, faceBottom}, {x0 + inset + 0.3f, faceBottom},
                {x0 + inset, faceBottom + 0.3f}, {x0 + inset, top - 0.3f}};
    a.add(vertical(face, pal.body, shade(pal.body, 0.3f, kWorldShade), kFloorLine));
    blockDetails(a, stage, x0 + inset, x1 - inset, top - st.depth, faceBottom, pal, rnd);
    if (kind == 3) finishPanel(a, top - st.depth);
    // The shadow the lip throws on the face.
    a.add(flat(rect({x0 + inset + 0.05f, top - st.depth - 0.28f}, {x1 - inset - 0.05f, top - 0.3f}),
               shade(pal.body, 0.6f, kWorldShade).withAlpha(0.45f)));

    // The lip, its highlight just under the edge, and the map's touches on it.
    Scatter lipRnd(uint32_t(stage * 977 + kind * 31) + uint32_t(width * 4));
    a.add(vertical(lipOutline(x0, x1, top, st, lipRnd), pal.lip, shade(pal.lip, 0.22f, kWorldShade),
                   kFloorLine));
    a.add(flat(roundedRect({x0 + 0.3f, top - 0.24f}, {x1 - 0.3f, top - 0.13f}, 0.05f, 2),
               pal.lipLight));
    if (stage == kCatsle) {
        // A gold hem along the carpet.
        a.add(flat(rect({x0 + 0.15f, top - st.depth + 0.06f}, {x1 - 0.15f, top - st.depth + 0.14f}),
                   pal.accent2));
    } else if (stage == kMeadow || stage == kForest) {
        Scatter fl(uint32_t(stage * 7 + kind) + uint32_t(width));
        int n = int(width * 0.3f);
        for (int i = 0; i < n; ++i) {
            float x = fl.range(x0 + 0.6f, x1 - 0.6f), y = top - fl.range(0.3f, 0.42f);
            Color c = i % 3 ? pal.accent : pal.accent2;
            flower(a, {x, y}, 0.1f, c, h(0xf5a03c), 0, kInk, fl.range(0, 60));
        }
    } else if (stage == kSnow) {
        // Icicles hanging from the snow.
        Scatter ic(uint32_t(kind * 13) + uint32_t(width * 3));
        for (float x = x0 + 0.8f; x < x1 - 0.6f; x += ic.range(0.7f, 1.6f)) {
            float len = ic.range(0.25f, 0.6f), y = top - st.depth + 0.02f;
            a.add(paint({{x - 0.1f, y}, {x + 0.1f, y}, {x, y - len}}, h(0xd8f0ff), 0.04f, 0.2f,
                        kWorldShade));
        }
    } else if (stage == kVolcano) {
        // Embers glowing in the crust.
        a.add(flat(rect({x0 + 0.3f, top - 0.1f}, {x1 - 0.3f, top - 0.07f}),
                   pal.accent2.withAlpha(0.8f)));
    }
    return a;
}

eng::VectorArt floorJoint(int stage, float height) {
    const StagePalette& pal = stagePalette(stage);
    const LipStyle st = lipStyle(stage);
    VectorArt a;
    a.name = std::string("FloorJoint_") + stageName(stage);
    // Wide enough to cover both blocks' rounded ends, face insets and pillar insets at a seam.
    const float half = 0.7f;
    const float top = height * 0.5f;
    const float faceBottom = top - std::max(height, 1.0f) - 0.35f;
    const float deepStart = faceBottom - 12.0f;
    // The pillar, the face and the lip carried straight across the seam, as one block would be.
    a.add(flat(rect({-half, top - kFloorPillarDepth}, {half, deepStart + 0.01f}), pal.bodyDeep));
    a.add(vertical(rect({-half, deepStart}, {half, faceBottom + 0.2f}),
                   shade(pal.body, 0.35f, kWorldShade), pal.bodyDeep));
    a.add(vertical(rect({-half, faceBottom + kFloorLine * 0.5f}, {half, top - 0.25f}), pal.body,
                   shade(pal.body, 0.3f, kWorldShade)));
    a.add(
        flat(rect({-half, faceBottom - kFloorLine * 0.5f}, {half, faceBottom + kFloorLine * 0.5f}),
             kInk));
    // The next block's pillar has a band of light down its left side, 0.8 to 1.1 into it: at a
    // seam it would stand in the middle of one pillar, so the pillar goes on over it.
    a.add(vertical(rect({half - 0.01f, deepStart}, {1.2f, faceBottom - kFloorLine * 0.5f}),
                   shade(pal.body, 0.35f, kWorldShade), pal.bodyDeep));
    // The lip's shadow on the face, and the lip with its lower edge of scallops or teeth and
    // their outline, as along a block: a plain band here, with the shadow showing whole under
    // it, read as a slot in the ground.
    a.add(flat(rect({-half, top - st.depth - 0.28f}, {half, top - 0.3f}),
               shade(pal.body, 0.6f, kWorldShade).withAlpha(0.45f)));
    const float yb = top - st.depth;
    Points lip{{half, top - kFloorLine}, {-half, top - kFloorLine}};
    // Each block's hem rises to the lip's lower edge at its end: here the two blocks' outer
    // scallops or teeth go on to meet at the seam, as far as the joint reaches (at the lip's
    // usual spacing and a middling size; the blocks' own vary a little).
    Points hem;
    const int samples = 24; // even: one falls on the seam
    for (int i = 0; i <= samples; ++i) {
        const float x = -half + 2 * half * float(i) / float(samples);
        const float u = std::fabs(x) / st.period;
        const float f = u - std::floor(u);
        const float shape =
            st.jagged ? 1 - std::fabs(2 * f - 1) : std::fabs(std::sin(eng::kPi * u));
        hem.push_back({x, yb - st.bump * 0.92f * shape});
    }
    lip.insert(lip.end(), hem.begin(), hem.end());
    // A block's lip darkens down to its deepest drip; the joint's is shallower, so its lower
    // colour is the block's at that height.
    const float lipTop = top - kFloorLine * 0.5f;
    const float blockLow = yb - st.bump * (st.dripping > 0 ? 2.6f : 1.0f) * 1.15f;
    const float jointLow = yb - st.bump * 0.92f;
    const float along = (lipTop - jointLow) / std::max(0.01f, lipTop - blockLow);
    a.add(vertical(lip, pal.lip, mixRgb(pal.lip, shade(pal.lip, 0.22f, kWorldShade), along)));
    a.add(stroke(hem, kFloorLine));
    if (stage == kCatsle) // the carpet's gold hem
        a.add(flat(rect({-half, yb + 0.06f}, {half, yb + 0.14f}), pal.accent2));
    a.add(flat(rect({-half, top - kFloorLine}, {half, top}), kInk));
    a.add(flat(rect({-half, top - 0.24f}, {half, top - 0.13f}), pal.lipLight));
    if (stage == kVolcano)
        a.add(flat(rect({-half, top - 0.1f}, {half, top - 0.07f}), pal.accent2.withAlpha(0.8f)));
    return a;
}

eng::VectorArt goalGate(int stage) {
    const StagePalette& pal = stagePalette(stage);
    struct GateLook {
        Color post, arch, trim;
    };
    static const GateLook kLooks[8] = {
        {h(0xc58a4a), h(0xe7a95a), h(0xff7fa8)}, {h(0x7a6a48), h(0x8f7d52), h(0x6fd08a)},
        {h(0x6a55b0), h(0x8468d0), h(0x5ef0e6)}, {h(0xe0b070), h(0xeec48a), h(0xe8503a)},
        {h(0xbfe3fa), h(0xdff2ff), h(0xe8413c)}, {h(0x3d2a30), h(0x54383d), h(0xff8a2a)},
        {h(0x7a5234), h(0x946540), h(0x8fe06a)}, {h(0xb3abc3), h(0xc9c2d6), h(0xd63a3a)},
    };
    const GateLook& look = kLooks[stage];
    const float line = 0.09f;
    VectorArt a;
    a.name = std::string("GoalGate_") + stageName(stage);

    const float inner = kGoalGateOpening.x * 0.5f, outer = inner + 0.9f;
    const float postTop = kGoalGateOpening.y + 0.5f;
    // Posts with a lighter front band.
    for (float side : {-1.0f, 1.0f}) {
        float xi = side * inner, xo = side * outer;
        Points post = rect({std::min(xi, xo), 0}, {std::max(xi, xo), postTop});
        a.add(paint(post, look.post, line, 0.3f, kWorldShade));
        float cx = (xi + xo) * 0.5f;
        a.add(flat(rect({cx - 0.16f, 0.3f}, {cx + 0.12f, postTop - 0.3f}),
                   tint(look.post, 0.3f).withAlpha(0.6f)));
        // Base stone and cap.
        a.add(paint(roundedRect({cx - 0.65f, -0.05f}, {cx + 0.65f, 0.6f}, 0.12f),
                    shade(look.post, 0.1f, kWorldShade), line, 0.25f, kWorldShade));
        a.add(paint(roundedRect({cx - 0.62f, postTop - 0.1f}, {cx + 0.62f, postTop + 0.35f}, 0.1f),
                    look.arch, line, 0.25f, kWorldShade));
    }
    // The arch: a band bowing up over the opening; it and the pennants under it stay above
    // the opening's height, so the trigger inside it is never hidden.
    const float archLow = kGoalGateOpening.y + 0.32f, bow = 0.42f, band = 0.5f;
    auto archY = [&](float x) {
        return archLow + bow * std::sin(eng::kPi * (x + outer) / (2 * outer));
    };
    Points arch;
    const int n = 16;
    for (int i = 0; i <= n; ++i) {
        float x = -outer + 2 * outer * float(i) / float(n);
        arch.push_back({x, archY(x)});
    }
    for (int i = n; i >= 0; --i) {
        float x = -outer - 0.1f + 2 * (outer + 0.1f) * float(i) / float(n);
        arch.push_back({x, archY(std::clamp(x, -outer, outer)) + band});
    }
    a.add(paint(arch, look.arch, line, 0.25f, kWorldShade));
    // Pennants along the arch's inner edge.
    for (int i = 1; i < 9; ++i) {
        float x = -inner + 2 * inner * float(i) / 9.0f, y = archY(x);
        Color c = i % 2 ? look.trim : pal.accent2;
        a.add(paint({{x - 0.18f, y + 0.02f}, {x + 0.18f, y + 0.02f}, {x, y - 0.3f}}, c, 0.04f, 0.2f,
                    kWorldShade));
    }
    // The finish board over the arch's crown: black and white squares in a frame.
    const float bw = 2.6f, bh = 0.66f, by = archY(0) + band * 0.5f - bh * 0.5f;
    a.add(paint(
        roundedRect({-bw * 0.5f - 0.14f, by - 0.14f}, {bw * 0.5f + 0.14f, by + bh + 0.14f}, 0.14f),
        look.trim, line, 0.2f, kWorldShade));
    const int cols = 8, rows = 2;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            float cw = bw / float(cols), ch = bh / float(rows);
            float x = -bw * 0.5f + cw * float(c), y = by + ch * float(r);
            a.add(flat(rect({x, y}, {x + cw, y + ch}), (r + c) % 2 ? h(0x2a1d33) : h(0xfaf6ea)));
        }
    a.add(outlined(rect({-bw * 0.5f, by}, {bw * 0.5f, by + bh}), Color{0, 0, 0, 0}, kInk, 0.05f));
    // The crest: a gold star on the board's top edge.
    const float starR = 0.3f;
    a.add(paint(star({0, kGoalGateSize.y - starR - line * 0.5f}, starR, starR * 0.45f), h(0xffd93b),
                line, 0.2f, kWorldShade));

    // Little flags on the posts, flying outwards, where the map puts nothing else there.
    if (stage != kSnow && stage != kVolcano)
        for (float side : {-1.0f, 1.0f}) {
            float cx = side * (inner + 0.45f), y0 = postTop + 0.35f, y1 = kGoalGateSize.y - 0.04f;
            a.add(stroke({{cx, y0}, {cx, y1}}, 0.07f, kInk));
            a.add(stroke({{cx, y0}, {cx, y1}}, 0.035f, h(0xd8d0c0)));
            a.add(paint({{cx, y1}, {cx + side * 0.62f, y1 - 0.15f}, {cx, y1 - 0.32f}},
                        side < 0 ? look.trim : pal.accent2, 0.04f, 0.2f, kWorldShade));
        }

    // Each map's own touch.
    switch (stage) {
    case kSnow:
        for (float side : {-1.0f, 1.0f}) {
            float cx = side * (inner + 0.45f);
            a.add(paint(smooth({{cx - 0.7f, postTop + 0.3f},
                                {cx, postTop + 0.7f},
                                {cx + 0.7f, postTop + 0.3f},
                                {cx, postTop + 0.2f}},
                               4),
                        h(0xffffff), 0.05f, 0.1f, kWorldShade));
        }
        break;
    case kVolcano:
        for (float side : {-1.0f, 1.0f}) {
            float cx = side * (inner + 0.45f), y = postTop + 0.35f;
            a.add(paint({{cx - 0.35f, y},
                         {cx - 0.15f, y + 0.4f},
                         {cx, y + 0.62f},
                         {cx + 0.15f, y + 0.36f},
                         {cx + 0.35f, y}},
                        h(0xff8a2a), 0.05f, 0.0f, kWorldShade));
            a.add(flat({{cx - 0.15f, y}, {cx, y + 0.38f}, {cx + 0.15f, y}}, h(0xffe07a)));
        }
        break;
    case kCatsle:
        for (float side : {-1.0f, 1.0f}) {
            float cx = side * (inner + 0.45f);
            a.add(paint({{cx - 0.32f, 4.9f},
                         {cx + 0.32f, 4.9f},
                         {cx + 0.32f, 2.6f},
                         {cx, 2.2f},
                         {cx - 0.32f, 2.6f}},
                        pal.accent, 0.05f, 0.25f, kWorldShade));
            a.add(flat(star({cx, 3.9f}, 0.2f, 0.09f), pal.accent2));
        }
        break;
    case kMeadow:
    case kForest:
    case kSwamp:
        for (float side : {-1.0f, 1.0f}) {
            float cx = side * (inner + 0.45f);
            Points vine;
            for (int i = 0; i <= 10; ++i) {
                float y = 0.6f + (postTop - 0.8f) * float(i) / 10.0f;
                vine.push_back({cx + 0.3f * std::sin(float(i) * 1.3f), y});
            }
            a.add(stroke(vine, 0.08f, shade(look.trim, 0.3f, kWorldShade)));
            for (int i = 1; i < 10; i += 2) {
                Vec2 p = vine[size_t(i)];
                a.add(paint(ellipse({p.x + 0.15f, p.y}, 0.16f, 0.09f, 8), look.trim, 0.03f, 0.2f,
                            kWorldShade));
            }
        }
        break;
    default:
        break;
    }
    return a;
}

} // namespace content::art::world::build
