/*
 * Draws the backdrops, pedestal, icons and special card figures as vector shapes computed in code.
 * Small helpers turn outlines into filled, shaded or stroked shapes, and each make function adds
 * them to a VectorArt from back to front, so the order of the add calls decides what covers what.
 * Backdrops use a 1920 x 1080 space with y pointing up from the bottom edge, while icons are drawn
 * around the origin, about one unit across. The public functions at the end build their art on the
 * first call and hand out the same result from then on.
 */
#include "content/ui/HomeArt.h"

#include "content/art/ArtKit.h"
#include "engine/anim/SkeletonData.h"
#include "engine/render/VectorArt.h"
#include "game/state/GlobalController.h"

#include <cmath>
#include <vector>

namespace content::homeart {

namespace {

namespace kit = content::art::kit;

using eng::Color;
using eng::Vec2;
using eng::VectorArt;
using eng::VectorGradient;
using eng::VectorShape;

// House style: one dark ink for every outline.
constexpr Color kInk = Color::hex(0x2A1E3A);
// Outline width in icon units, about a tenth of an icon. Backdrop shapes leave their width at 0,
// since this value would be far below one unit of their 1920-wide space.
constexpr float kLine = 0.09f;
constexpr Color kWhite = Color::hex(0xFFFFFF);
constexpr Color kGold = Color::hex(0xFFD23B);
constexpr Color kGoldDeep = Color::hex(0xF29A1A);

// The kit's outlines, with the finer default steps of pictures shown large on the screen.
std::vector<Vec2> ellipse(Vec2 c, float rx, float ry, int n = 48) {
    return kit::ellipse(c, rx, ry, n);
}
std::vector<Vec2> circle(Vec2 c, float r, int n = 40) {
    return kit::circle(c, r, n);
}
std::vector<Vec2> arc(Vec2 c, float r, float fromDeg, float toDeg, int n = 24) {
    return kit::arc(c, r, r, fromDeg, toDeg, n);
}
using kit::star;
// Takes a centre and half sizes, and the kit wants two opposite corners. The chat bubble's centre
// {0, 0.06} and half {0.44, 0.32} become (-0.44, -0.26) and (0.44, 0.38), which is why its
// gradient runs from 0.38 to -0.26.
std::vector<Vec2> roundRect(Vec2 c, Vec2 half, float radius, int seg = 6) {
    return kit::roundedRect(c - half, c + half, radius, seg);
}
std::vector<Vec2> rect(float x0, float y0, float x1, float y1) {
    return kit::rect({x0, y0}, {x1, y1});
}

// A line of 0, the default, leaves the shape without an outline width; the ink colour matters only
// once a width is passed.
VectorShape fill(std::vector<Vec2> pts, Color c, float line = 0, Color outline = kInk) {
    VectorShape s;
    s.points = std::move(pts);
    s.fill = c;
    s.outline = outline;
    s.outlineWidth = line;
    return s;
}

// The gradient has the colour top at point from and bottom at point to, both in the same
// coordinates as the outline. They are absolute positions, so moving a shape means moving these
// points too.
VectorShape shaded(std::vector<Vec2> pts, Color top, Color bottom, Vec2 from, Vec2 to,
                   float line = 0) {
    VectorShape s = fill(std::move(pts), top, line);
    s.gradient = VectorGradient{from, to, top, bottom};
    return s;
}

// An open line: the fill is fully transparent and the last point is not joined back to the first.
// The line's colour goes in the outline field, so a stroke cannot have an ink border of its own.
VectorShape stroke(std::vector<Vec2> pts, Color c, float width) {
    VectorShape s;
    s.points = std::move(pts);
    s.fill = Color{0, 0, 0, 0};
    s.outline = c;
    s.outlineWidth = width;
    s.closed = false;
    return s;
}

/// A small deterministic sequence for scattering decoration (the same picture every run).
struct Scatter {
    // The seed, and after it the whole state. Each draw moves it on, so adding or removing one
    // draw changes everything scattered later from the same Scatter.
    uint32_t state;
    float next() {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on.
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which vary better than the low ones and fit a float exactly.
        // The largest result is 16777215 / 16777216, so 1 is never reached.
        return float(state >> 8) / float(1u << 24);
    }
};

// ---- Backdrops ------------------------------------------------------------------------------

constexpr float kW = 1920, kH = 1080;

// The blend ends at bottomY and not at the picture's lower edge. Each backdrop sets it below its
// far hill's base line (280 against 300 at home), so the blend is spent on the sky that shows.
void addSky(VectorArt& a, Color top, Color bottom, float bottomY) {
    a.add(shaded(rect(0, 0, kW, kH), top, bottom, {0, kH}, {0, bottomY}));
}

// Where the ray from `c` (inside the picture) at `deg` leaves the picture's box.
Vec2 exitPoint(Vec2 c, float deg) {
    const float dx = std::cos(deg * eng::kDegToRad), dy = std::sin(deg * eng::kDegToRad);
    // t is the distance along the ray to the nearest edge it meets. The four tests skip a
    // direction component close to zero, which avoids dividing by it; the other component is then
    // close to 1, so the starting value is always replaced. From (960, 540) at 0 degrees only the
    // right edge counts: t = 960, giving (1920, 540).
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (kW - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (kH - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    return {c.x + dx * t, c.y + dy * t};
}

// Rays from `c` to the picture's edges; they end there, so the backdrop's box stays the screen.
void addRays(VectorArt& a, Vec2 c, int count, float widthDeg, Color color) {
    // Listed anticlockwise from the top right, the same way round as the wedge's angles grow.
    const Vec2 corners[4] = {{kW, kH}, {0, kH}, {0, 0}, {kW, 0}};
    for (int i = 0; i < count; ++i) {
        // Wedge starts are spread evenly over the full circle. With 18 rays of 8 degrees, one
        // starts every 20 degrees and a gap of 12 follows it.
        const float a0 = 360.0f * float(i) / float(count), a1 = a0 + widthDeg;
        std::vector<Vec2> wedge{c, exitPoint(c, a0)};
        for (const Vec2& k : corners) {
            float ang = std::atan2(k.y - c.y, k.x - c.x) * eng::kRadToDeg;
            // atan2 gives -180 to 180 while a0 runs up to 360, so the corner's angle is lifted by
            // whole turns until it is no longer behind the wedge's start.
            while (ang < a0)
                ang += 360.0f;
            // A wedge that spans a corner needs it as an extra point, or its outer side would cut
            // straight across. On the result backdrop, from (960, 1070), the first wedge covers 0
            // to 6 degrees and the top right corner lies at about 0.6, so its points are the
            // centre, (1920, 1070), (1920, 1080) and roughly (1055, 1080).
            if (ang < a1) wedge.push_back(k);
        }
        wedge.push_back(exitPoint(c, a1));
        a.add(fill(std::move(wedge), color));
    }
}

// The bluish ellipse goes in first and reaches 60 * s below the centre, while the white parts stop
// at 52 * s, so a thin shaded rim shows underneath.
void addCloud(VectorArt& a, Vec2 c, float s, float alpha) {
    Color body = kWhite.withAlpha(alpha);
    a.add(fill(ellipse({c.x, c.y - 18 * s}, 150 * s, 42 * s), Color::hex(0xBFDFF5, alpha * 0.6f)));
    a.add(fill(circle({c.x - 80 * s, c.y}, 52 * s), body));
    a.add(fill(circle({c.x - 15 * s, c.y + 30 * s}, 72 * s), body));
    a.add(fill(circle({c.x + 65 * s, c.y + 8 * s}, 58 * s), body));
    a.add(fill(ellipse({c.x, c.y - 10 * s}, 140 * s, 40 * s), body));
}

// The outline runs along the bottom edge to the right, then back along the crest from right to
// left, so it does not cross itself. waves is the number of full sine waves across the width, and
// the crest stays within base ± amp: 300 and 45 give heights from 255 to 345.
std::vector<Vec2> hill(float base, float amp, float waves, float phase) {
    std::vector<Vec2> p{{0, 0}, {kW, 0}};
    for (int i = 48; i >= 0; --i) {
        float x = kW * float(i) / 48.0f;
        p.push_back({x, base + amp * std::sin(phase + waves * 2 * eng::kPi * x / kW)});
    }
    return p;
}

// Uses four draws for each sparkle: x, y, size and opacity. The caller's Scatter is taken by
// reference, so whatever the caller scatters next continues the sequence. Every second star is
// turned by 45 degrees.
void addSparkles(VectorArt& a, Scatter& rnd, int count, float yMin, float yMax, Color c) {
    for (int i = 0; i < count; ++i) {
        Vec2 p{rnd.next() * kW, yMin + rnd.next() * (yMax - yMin)};
        float r = 6 + rnd.next() * 12;
        a.add(fill(star(p, r, r * 0.3f, 4, 45.0f * float(i % 2)),
                   c.withAlpha(0.5f + 0.4f * rnd.next())));
    }
}

eng::SpriteRef makeHomeBackground() {
    VectorArt a;
    a.name = "HomeBackground";
    addSky(a, Color::hex(0x4FB0F0), Color::hex(0xFFE9B8), 280);
    const Vec2 focus{960, 540};
    addRays(a, focus, 18, 8.0f, kWhite.withAlpha(0.12f));
    a.add(fill(circle(focus, 420, 64), Color::hex(0xFFF6D8, 0.16f)));
    a.add(fill(circle(focus, 270, 64), Color::hex(0xFFF6D8, 0.22f)));
    addCloud(a, {330, 700}, 0.9f, 0.9f);
    addCloud(a, {1600, 950}, 0.9f, 0.9f);
    addCloud(a, {1300, 780}, 0.6f, 0.75f);
    addCloud(a, {640, 770}, 0.5f, 0.7f);
    // One sequence feeds the sparkles and then the flowers. The 26 sparkles use 104 draws, so
    // changing their count also moves every flower.
    Scatter rnd{7};
    addSparkles(a, rnd, 26, 620, 1040, kWhite);
    a.add(shaded(hill(300, 45, 1.5f, 0.4f), Color::hex(0xA6E08A), Color::hex(0x86CC6E), {0, 340},
                 {0, 0}));
    a.add(shaded(hill(185, 38, 2.2f, 2.0f), Color::hex(0x63C05C), Color::hex(0x3F9C4A), {0, 220},
                 {0, 0}));
    // Flowers on the near hill.
    const Color petals[] = {Color::hex(0xFFFFFF), Color::hex(0xFFD84A), Color::hex(0xFF8FB1)};
    for (int i = 0; i < 40; ++i) {
        // Flower centres lie between 20 and 140, below the near hill's lowest crest of 185 - 38 =
        // 147, so none is centred on the sky or the far hill.
        Vec2 p{rnd.next() * kW, 20 + rnd.next() * 120};
        a.add(fill(circle(p, 5 + rnd.next() * 4, 10), petals[i % 3].withAlpha(0.9f)));
    }
    return eng::Sprite::create(std::move(a));
}

eng::SpriteRef makeResultBackground() {
    VectorArt a;
    a.name = "ResultBackground";
    addSky(a, Color::hex(0x3A2C86), Color::hex(0xFF9A62), 200);
    // The rays start 10 units below the top edge; the centre has to stay inside the picture for
    // exitPoint to work.
    addRays(a, {960, 1070}, 22, 6.0f, Color::hex(0xFFE2B0, 0.10f));
    Scatter rnd{41};
    addSparkles(a, rnd, 40, 500, 1060, Color::hex(0xFFF3C0));
    // Streamers of confetti drifting down.
    const Color confetti[] = {Color::hex(0xFFD23B), Color::hex(0x57C7FF), Color::hex(0xFF7AA8),
                              Color::hex(0x8BE36A), Color::hex(0xFFFFFF)};
    for (int i = 0; i < 70; ++i) {
        // The margin of 30 at the sides is more than a piece's half diagonal, about 22 for half
        // sizes 9 and 20, so no piece crosses the edge however it is turned.
        Vec2 c{30 + rnd.next() * (kW - 60), 240 + rnd.next() * 800};
        // Half a turn covers every look, because a rectangle turned by 180 degrees is the same
        // shape.
        float ang = rnd.next() * 180.0f * eng::kDegToRad, w = 9, h = 20;
        // u points along the width and v is u turned by 90 degrees. The corners below go round the
        // rectangle in order, so its sides do not cross.
        Vec2 u{std::cos(ang), std::sin(ang)}, v{-u.y, u.x};
        a.add(fill({c - u * w - v * h, c + u * w - v * h, c + u * w + v * h, c - u * w + v * h},
                   confetti[i % 5].withAlpha(0.75f)));
    }
    // The hills come after the confetti and hide the pieces that fall behind them.
    a.add(shaded(hill(240, 40, 1.3f, 1.0f), Color::hex(0x5B3C8E), Color::hex(0x3A2766), {0, 280},
                 {0, 0}));
    a.add(shaded(hill(130, 30, 2.4f, 0.2f), Color::hex(0x3B2766), Color::hex(0x24173F), {0, 160},
                 {0, 0}));
    return eng::Sprite::create(std::move(a));
}

eng::SpriteRef makeAccountBackground() {
    VectorArt a;
    a.name = "AccountBackground";
    addSky(a, Color::hex(0x161A45), Color::hex(0x5A4A9E), 150);
    Scatter rnd{1234};
    for (int i = 0; i < 90; ++i) {
        Vec2 p{rnd.next() * kW, 300 + rnd.next() * 780};
        float r = 1.5f + rnd.next() * 3.5f;
        a.add(fill(circle(p, r, 8), kWhite.withAlpha(0.4f + 0.6f * rnd.next())));
    }
    addSparkles(a, rnd, 14, 500, 1050, Color::hex(0xFFF3C0));
    a.add(fill(circle({1590, 860}, 92, 48), Color::hex(0xFFF4C8)));
    // Cuts the moon to a crescent by covering it with a disc shifted up and to the right. The disc
    // also sticks out over the sky, so its colour has to match the gradient there: at height 890 a
    // linear blend is about a fifth of the way down, near 0x242457. Changing the sky's colours
    // means changing this one too.
    a.add(fill(circle({1630, 890}, 84, 48), Color::hex(0x22265A)));
    a.add(shaded(hill(220, 36, 1.4f, 0.8f), Color::hex(0x34306E), Color::hex(0x211E4A), {0, 260},
                 {0, 0}));
    a.add(shaded(hill(120, 26, 2.6f, 2.4f), Color::hex(0x1D1A40), Color::hex(0x120F2B), {0, 150},
                 {0, 0}));
    return eng::Sprite::create(std::move(a));
}

// The origin is the middle of the top face, and the units are neither those of the backdrops nor
// of the icons: the top is 2.6 wide.
eng::SpriteRef makePedestal() {
    VectorArt a;
    a.name = "Pedestal";
    a.add(fill(ellipse({0, 0}, 1.55f, 0.42f), Color::hex(0xFFF1A0, 0.35f)));
    // The lower half of a circle, from left through the bottom to right, is squashed into the
    // front of the base. Its lowest point (0, -1.02) becomes (0, -0.466) and its left end (-1,
    // -0.02) becomes (-1.3, -0.166).
    std::vector<Vec2> side = arc({0, -0.02f}, 1.0f, 180, 360, 32);
    for (auto& p : side)
        p = {p.x * 1.3f, p.y * 0.3f - 0.16f};
    // The two added points carry the wall up to the widest part of the top face. One goes at the
    // end and one at the start, to keep the outline in order. The top ellipse is added later and
    // covers the straight edge between them.
    side.push_back({1.3f, 0.0f});
    side.insert(side.begin(), {-1.3f, 0.0f});
    a.add(shaded(side, Color::hex(0xE7B66A), Color::hex(0xB9813E), {0, 0}, {0, -0.45f}, 0.06f));
    a.add(shaded(ellipse({0, 0}, 1.3f, 0.3f), Color::hex(0xFFF8DD), Color::hex(0xF6D79A), {0, 0.3f},
                 {0, -0.3f}, 0.06f));
    a.add(stroke(ellipse({0, 0}, 1.05f, 0.22f), Color::hex(0xF0B93A, 0.7f), 0.04f));
    return eng::Sprite::create(std::move(a));
}

// ---- Icons ---------------------------------------------------------------------------------

eng::SpriteRef makeTrophy() {
    VectorArt a;
    a.name = "TrophyIcon";
    // Each handle is drawn twice, as a stroke has no border of its own: ink 0.16 wide, then gold
    // 0.08 wide on the same arc, which leaves 0.04 of ink on either side.
    a.add(stroke(arc({-0.32f, 0.18f}, 0.18f, 90, 270, 16), kInk, 0.16f));
    a.add(stroke(arc({0.32f, 0.18f}, 0.18f, -90, 90, 16), kInk, 0.16f));
    a.add(stroke(arc({-0.32f, 0.18f}, 0.18f, 90, 270, 16), kGold, 0.08f));
    a.add(stroke(arc({0.32f, 0.18f}, 0.18f, -90, 90, 16), kGold, 0.08f));
    // The bowl's lowest point is 0.32 - 0.34 = -0.02, exactly where the stem's top edge lies. The
    // two added points raise its sides to the rim at 0.45.
    std::vector<Vec2> cup = arc({0, 0.32f}, 0.34f, 180, 360, 20);
    cup.push_back({0.34f, 0.45f});
    cup.insert(cup.begin(), {-0.34f, 0.45f});
    a.add(shaded(cup, Color::hex(0xFFE26B), kGoldDeep, {0, 0.45f}, {0, -0.05f}, kLine));
    a.add(fill(rect(-0.07f, -0.26f, 0.07f, -0.02f), kGoldDeep, kLine));
    a.add(fill(roundRect({0, -0.34f}, {0.26f, 0.09f}, 0.04f), Color::hex(0xB0703A), kLine));
    a.add(fill(star({0, 0.22f}, 0.14f, 0.06f), kWhite.withAlpha(0.9f)));
    return eng::Sprite::create(std::move(a));
}

eng::SpriteRef makeAccount() {
    VectorArt a;
    a.name = "AccountIcon";
    // A half disc whose top is at -0.02. The head, added afterwards, reaches down to -0.04 and so
    // overlaps the shoulders slightly.
    std::vector<Vec2> body = arc({0, -0.42f}, 0.4f, 0, 180, 24);
    a.add(shaded(body, Color::hex(0x7CD3FF), Color::hex(0x2D86E0), {0, 0}, {0, -0.42f}, kLine));
    a.add(shaded(circle({0, 0.18f}, 0.22f), Color::hex(0xFFE3C8), Color::hex(0xF2BE92), {0, 0.4f},
                 {0, -0.04f}, kLine));
    return eng::Sprite::create(std::move(a));
}

eng::SpriteRef makeShield() {
    VectorArt a;
    a.name = "ShieldIcon";
    std::vector<Vec2> s{{0, 0.46f},  {0.38f, 0.32f},   {0.36f, -0.02f},  {0.22f, -0.28f},
                        {0, -0.46f}, {-0.22f, -0.28f}, {-0.36f, -0.02f}, {-0.38f, 0.32f}};
    a.add(shaded(s, Color::hex(0x9BEA7C), Color::hex(0x3FB34F), {0, 0.46f}, {0, -0.46f}, kLine));
    a.add(stroke({{-0.16f, 0.0f}, {-0.03f, -0.14f}, {0.19f, 0.14f}}, kWhite, 0.09f));
    return eng::Sprite::create(std::move(a));
}

eng::SpriteRef makeChat() {
    VectorArt a;
    a.name = "ChatIcon";
    std::vector<Vec2> bubble = roundRect({0, 0.06f}, {0.44f, 0.32f}, 0.16f);
    // The tail goes in before the bubble, whose lower edge at -0.26 then hides the tail's upper
    // side and its outline.
    a.add(fill({{-0.2f, -0.2f}, {-0.3f, -0.44f}, {0.02f, -0.22f}}, Color::hex(0x57C7FF), kLine));
    a.add(
        shaded(bubble, Color::hex(0x8ADAFF), Color::hex(0x2D9BE8), {0, 0.38f}, {0, -0.26f}, kLine));
    for (int i = -1; i <= 1; ++i)
        a.add(fill(circle({0.18f * float(i), 0.06f}, 0.06f, 14), kWhite));
    return eng::Sprite::create(std::move(a));
}

eng::SpriteRef makeVideo() {
    VectorArt a;
    a.name = "VideoIcon";
    a.add(shaded(roundRect({0, 0}, {0.46f, 0.32f}, 0.12f), Color::hex(0xFF6B6B),
                 Color::hex(0xD6303F), {0, 0.32f}, {0, -0.32f}, kLine));
    a.add(fill({{-0.12f, 0.16f}, {-0.12f, -0.16f}, {0.18f, 0}}, kWhite));
    return eng::Sprite::create(std::move(a));
}

eng::SpriteRef makeChevron(bool right) {
    VectorArt a;
    a.name = right ? "ChevronRight" : "ChevronLeft";
    // Multiplying every x by s mirrors the arrow, so one list of points serves both directions.
    // The mirrored outline also runs the opposite way round.
    float s = right ? 1.0f : -1.0f;
    a.add(fill({{-0.18f * s, 0.42f},
                {0.3f * s, 0},
                {-0.18f * s, -0.42f},
                {-0.3f * s, -0.28f},
                {0.04f * s, 0},
                {-0.3f * s, 0.28f}},
               kWhite, kLine));
    return eng::Sprite::create(std::move(a));
}

eng::SpriteRef makeRewardVideo() {
    VectorArt a;
    a.name = "RewardVideoIcon";
    a.add(shaded(roundRect({0, -0.04f}, {0.44f, 0.32f}, 0.1f), Color::hex(0xB08CFF),
                 Color::hex(0x6A4AD8), {0, 0.3f}, {0, -0.36f}, kLine));
    // The triangle is centred on -0.04, the same height as the panel, which sits a little low to
    // leave room for the star on its corner.
    a.add(fill({{-0.1f, 0.1f}, {-0.1f, -0.18f}, {0.16f, -0.04f}}, kWhite));
    a.add(fill(star({0.34f, 0.3f}, 0.2f, 0.09f), kGold, 0.06f));
    return eng::Sprite::create(std::move(a));
}

eng::SpriteRef makePlumvale() {
    VectorArt a;
    a.name = "PlumvaleMark";
    a.add(shaded(circle({0, -0.06f}, 0.4f, 48), Color::hex(0xB36BE0), Color::hex(0x5B2A8E),
                 {-0.2f, 0.3f}, {0.2f, -0.46f}, kLine));
    a.add(stroke(arc({0.08f, -0.1f}, 0.28f, 100, 200, 12), Color::hex(0x4A2278, 0.6f), 0.05f));
    a.add(fill(ellipse({-0.14f, 0.1f}, 0.08f, 0.12f, 16), kWhite.withAlpha(0.55f)));
    a.add(stroke({{0, 0.3f}, {0.04f, 0.46f}}, Color::hex(0x6B4A2E), 0.07f));
    std::vector<Vec2> leaf;
    // The upper edge runs from the left tip (0.04, 0.4) to the right tip (0.38, 0.4), bulging by
    // up to 0.12.
    for (int i = 0; i <= 12; ++i) {
        float t = float(i) / 12.0f;
        leaf.push_back({0.04f + 0.34f * t, 0.4f + 0.12f * std::sin(t * eng::kPi)});
    }
    // The lower edge returns with a flatter bulge of 0.06. It runs from 11 to 1 because the upper
    // edge already holds both tips, giving 13 + 11 = 24 points with no repeats.
    for (int i = 11; i > 0; --i) {
        float t = float(i) / 12.0f;
        leaf.push_back({0.04f + 0.34f * t, 0.4f - 0.06f * std::sin(t * eng::kPi)});
    }
    a.add(shaded(leaf, Color::hex(0x8BE36A), Color::hex(0x3FB34F), {0, 0.5f}, {0, 0.34f}, 0.05f));
    return eng::Sprite::create(std::move(a));
}

eng::SpriteRef makeCrown() {
    VectorArt a;
    a.name = "CrownIcon";
    a.add(shaded({{-0.42f, -0.28f},
                  {0.42f, -0.28f},
                  {0.46f, 0.26f},
                  {0.22f, 0.04f},
                  {0, 0.36f},
                  {-0.22f, 0.04f},
                  {-0.46f, 0.26f}},
                 Color::hex(0xFFE26B), kGoldDeep, {0, 0.36f}, {0, -0.28f}, kLine));
    a.add(fill(circle({0, -0.1f}, 0.07f, 12), Color::hex(0xE8415F)));
    a.add(fill(circle({-0.24f, -0.12f}, 0.05f, 12), Color::hex(0x57C7FF)));
    a.add(fill(circle({0.24f, -0.12f}, 0.05f, 12), Color::hex(0x57C7FF)));
    return eng::Sprite::create(std::move(a));
}

// ---- Special card figures ------------------------------------------------------------------

VectorArt magicCardArt() {
    VectorArt a;
    a.name = "InitializeCardArt";
    // A dark copy shifted right and down, added first, serves as the card's shadow.
    a.add(fill(roundRect({0.06f, -0.06f}, {0.62f, 0.88f}, 0.14f), Color::hex(0x14102A, 0.35f)));
    a.add(shaded(roundRect({0, 0}, {0.62f, 0.88f}, 0.14f), Color::hex(0x8D6BFF),
                 Color::hex(0x3A2A9C), {0, 0.88f}, {0, -0.88f}, kLine));
    a.add(stroke(roundRect({0, 0}, {0.5f, 0.76f}, 0.08f), kGold, 0.05f));
    a.add(stroke(circle({0, 0}, 0.36f, 48), Color::hex(0xFFE9A0, 0.9f), 0.04f));
    a.add(stroke(circle({0, 0}, 0.26f, 48), Color::hex(0xFFE9A0, 0.6f), 0.025f));
    a.add(fill(star({0, 0}, 0.24f, 0.1f, 6), Color::hex(0xFFF3C0)));
    for (int i = 0; i < 4; ++i) {
        // Starts at 45 degrees and goes on in quarter turns. The ellipse is taller than wide, like
        // the card, so the stars land near (±0.28, ±0.44), outside the rings and inside the gold
        // frame.
        float ang = eng::kPi * 0.25f + eng::kPi * 0.5f * float(i);
        Vec2 p{std::cos(ang) * 0.4f, std::sin(ang) * 0.62f};
        a.add(fill(star(p, 0.07f, 0.025f, 4), kWhite.withAlpha(0.9f)));
    }
    return a;
}

VectorArt scrollArt() {
    VectorArt a;
    a.name = "CreditScrollArt";
    a.add(fill(roundRect({0.06f, -0.06f}, {0.7f, 0.7f}, 0.08f), Color::hex(0x14102A, 0.3f)));
    a.add(shaded(rect(-0.6f, -0.62f, 0.6f, 0.62f), Color::hex(0xFFF6DE), Color::hex(0xF0D9A6),
                 {0, 0.62f}, {0, -0.62f}, kLine));
    for (int i = 0; i < 5; ++i) {
        float y = 0.38f - 0.18f * float(i);
        // The first line is a short, centred and darker heading. The others alternate between half
        // widths of 0.39 and 0.44, so they look like lines of writing.
        float w = i == 0 ? 0.3f : 0.44f - 0.05f * float(i % 2);
        a.add(fill(roundRect({i == 0 ? 0.0f : -0.02f, y}, {w, 0.035f}, 0.03f),
                   Color::hex(0x8A6A4A, i == 0 ? 0.9f : 0.55f)));
    }
    // The rollers lie at 0.68 with half height 0.1, so they cover the sheet's ends at 0.62.
    for (float y : {0.68f, -0.68f}) {
        a.add(shaded(roundRect({0, y}, {0.72f, 0.1f}, 0.09f), Color::hex(0xC68A52),
                     Color::hex(0x8A5A2E), {0, y + 0.1f}, {0, y - 0.1f}, kLine));
        a.add(fill(circle({-0.76f, y}, 0.08f, 16), Color::hex(0xE8415F), kLine));
        a.add(fill(circle({0.76f, y}, 0.08f, 16), Color::hex(0xE8415F), kLine));
    }
    // The ribbon's two tails come before the round seal, which hides their upper edge.
    a.add(fill({{-0.12f, -0.2f}, {0.12f, -0.2f}, {0.16f, -0.5f}, {0, -0.4f}, {-0.16f, -0.5f}},
               Color::hex(0xE8415F), 0.05f));
    a.add(fill(circle({0, -0.2f}, 0.1f, 20), Color::hex(0xD62F4A), 0.05f));
    return a;
}

// Puts one drawing on a small skeleton with a halo. The body and glow bones are both children of
// root, so the body's bobbing and tilting do not move the halo.
std::shared_ptr<const eng::SkeletonData> makeFloatingFigure(const char* name, VectorArt art) {
    auto d = std::make_shared<eng::SkeletonData>(name);
    int root = d->addBone({.name = "root"});
    int glowBone = d->addBone({.name = "glow", .parent = root, .position = {0, 1.1f}});
    int body = d->addBone({.name = "body", .parent = root, .position = {0, 1.15f}});
    int glow = d->addSlot({.name = "glow", .bone = glowBone});
    VectorArt halo;
    halo.name = std::string(name) + "Glow";
    halo.add(fill(circle({0, 0}, 1.05f, 48), Color::hex(0xFFF3B0, 0.22f)));
    halo.add(fill(circle({0, 0}, 0.8f, 48), Color::hex(0xFFF8D8, 0.25f)));
    d->addAttachment(glow, "glow", std::move(halo));
    int slot = d->addSlot({.name = "body", .bone = body});
    d->addAttachment(slot, "body", std::move(art));

    // The same motion is stored under both names, so a figure asked to run floats just as it does
    // when idle. Each track ends at 2.4 s on the value it started with, so a repeat shows no jump.
    for (const char* anim : {"Idle", "Run"}) {
        eng::Animation idle(anim, 2.4f);
        idle.translate("body")
            .key(0, {0, 0}, eng::Curve::EaseInOut)
            .key(1.2f, {0, 0.14f}, eng::Curve::EaseInOut)
            .key(2.4f, {0, 0});
        idle.rotate("body")
            .key(0, -4, eng::Curve::EaseInOut)
            .key(1.2f, 4, eng::Curve::EaseInOut)
            .key(2.4f, -4);
        idle.scale("glow")
            .key(0, {1, 1}, eng::Curve::EaseInOut)
            .key(1.2f, {1.12f, 1.12f}, eng::Curve::EaseInOut)
            .key(2.4f, {1, 1});
        d->addAnimation(std::move(idle));
    }
    return d;
}

} // namespace

// Like the other functions below, this builds its art on the first call, keeps it in a
// function-local static, which C++ initialises only once even with several threads, and returns a
// copy of the reference.
eng::SpriteRef homeBackground() {
    static const eng::SpriteRef s = makeHomeBackground();
    return s;
}
eng::SpriteRef resultBackground() {
    static const eng::SpriteRef s = makeResultBackground();
    return s;
}
eng::SpriteRef accountBackground() {
    static const eng::SpriteRef s = makeAccountBackground();
    return s;
}
eng::SpriteRef pedestal() {
    static const eng::SpriteRef s = makePedestal();
    return s;
}
eng::SpriteRef trophyIcon() {
    static const eng::SpriteRef s = makeTrophy();
    return s;
}
eng::SpriteRef accountIcon() {
    static const eng::SpriteRef s = makeAccount();
    return s;
}
eng::SpriteRef shieldIcon() {
    static const eng::SpriteRef s = makeShield();
    return s;
}
eng::SpriteRef chatIcon() {
    static const eng::SpriteRef s = makeChat();
    return s;
}
eng::SpriteRef videoIcon() {
    static const eng::SpriteRef s = makeVideo();
    return s;
}
eng::SpriteRef chevronIcon(bool right) {
    // The first call builds both directions, whichever one is asked for.
    static const eng::SpriteRef l = makeChevron(false), r = makeChevron(true);
    return right ? r : l;
}
eng::SpriteRef rewardVideoIcon() {
    static const eng::SpriteRef s = makeRewardVideo();
    return s;
}
eng::SpriteRef plumvaleMark() {
    static const eng::SpriteRef s = makePlumvale();
    return s;
}
eng::SpriteRef crownIcon() {
    static const eng::SpriteRef s = makeCrown();
    return s;
}

// Returns null for any card other than the two tested here, so callers have to check. Both figures
// are built on the first call, even if that call returns null.
std::shared_ptr<const eng::SkeletonData> specialCardFigure(int card) {
    static const auto reset = makeFloatingFigure("InitializeCardFigure", magicCardArt());
    static const auto credit = makeFloatingFigure("CreditFigure", scrollArt());
    if (card == GlobalController::InitializeCard) return reset;
    if (card == GlobalController::Credit) return credit;
    return nullptr;
}

} // namespace content::homeart
