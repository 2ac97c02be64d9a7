/*
 * Builds the backdrop of a world sheet out of vector shapes: sky and ground bands, then props such
 * as trees, rocks, crystals, windows and torches. The drawing functions append to the sheet's art
 * from back to front, so the order of the add calls decides what covers what. Solid parts go
 * through piece, which gives them the sheet's shading and ink line, while glows and highlights are
 * added flat and stay unlined. The line helpers work on a crest given as points from left to
 * right: moundLine makes one, ground fills below it, heightAt samples it and caps cuts out its
 * peaks.
 */
#include "content/art/world/BackgroundKit.h"

#include <algorithm>
#include <cmath>

namespace content::art::world::bg {

using namespace kit;

namespace {

// Shades with the shared kWorldShade so that props are lit alike, and adds an ink outline only
// when the sheet has a line width above zero.
eng::VectorShape piece(Sheet& s, Points pts, Color fill, float shadeAmount = 0.22f) {
    eng::VectorShape sh = kit::paint(std::move(pts), fill, 0, shadeAmount, kWorldShade);
    if (s.line > 0) {
        sh.outline = s.ink;
        sh.outlineWidth = s.line;
    }
    return sh;
}

} // namespace

// Cuts the width between the margins into count equal cells and puts one x at each cell's centre,
// moved by up to jitter of a cell. With width 100, margin 10 and count 4 the cells are 20 wide and
// the centres lie 20, 40, 60 and 80 from the left; jitter 0.25 moves each by at most 5. A jitter
// above 0.5 can swap neighbours or cross the margin. Each x takes one number from rnd, so changing
// count shifts what later draws from it get.
std::vector<float> Sheet::spread(int count, float margin, float jitter) {
    std::vector<float> xs;
    if (count <= 0) return xs;
    float span = width - 2 * margin;
    float step = span / float(count);
    for (int i = 0; i < count; ++i)
        xs.push_back(left() + margin + step * (float(i) + 0.5f) +
                     rnd.range(-jitter, jitter) * step);
    return xs;
}

// The gradient spans from the crest down to fade below its lowest point, and plain base colour
// continues from there. For a lowest point of 2 and a fade of 5 the cut lies at -3. The line needs
// at least one point, since low otherwise keeps its starting value of 1e30.
void ground(Sheet& s, const Points& line, Color top, Color base, float fade) {
    float low = 1e30f;
    for (Vec2 p : line)
        low = std::min(low, p.y);
    float cut = low - fade;
    s.art.add(kit::vertical(hillFill(line, cut), top, base));
    // Only the near layer outlines its crest (a stroke along the line, not around the fill's
    // far corners); farther crests are told apart by their haze.
    if (s.layer == 3 && s.line > 0) s.art.add(kit::stroke(line, s.line, s.ink));
    // Reaches 0.02 above the cut so that no seam shows between the gradient and the plain fill.
    s.art.add(kit::flat(rect({s.left(), kFillBottom}, {s.right(), cut + 0.02f}), base));
}

void sky(Sheet& s, Color top, Color horizon) {
    // Most of the height the camera can see is the lower band: keep the light there. The map's
    // own middle colour, as a plain mix of two far-apart hues (blue and peach) would be grey.
    Color mid = s.pal.skyMid;
    // The bands overlap slightly (0.05, 0.1 and 0.02) to hide seams, and each pair has the same
    // colour where it meets: horizon at 0, mid near 22, top at kSkyTop. Moving one edge means
    // moving its neighbour too.
    s.art.add(kit::flat(rect({s.left(), kFillBottom}, {s.right(), 0.05f}), horizon));
    s.art.add(kit::vertical(rect({s.left(), 0}, {s.right(), 22}), mid, horizon));
    s.art.add(kit::vertical(rect({s.left(), 21.9f}, {s.right(), kSkyTop}), top, mid));
    s.art.add(kit::flat(rect({s.left(), kSkyTop - 0.02f}, {s.right(), kSheetTop}), top));
}

// Linear interpolation along a line whose x values ascend; outside its range the nearest end's
// height holds, and an empty line gives 0. Between (0, 1) and (10, 3), x = 4 gives t = 0.4 and
// height 1.8. Where two points share an x, the earlier one's height is returned.
float heightAt(const Points& line, float x) {
    if (line.empty()) return 0;
    if (x <= line.front().x) return line.front().y;
    for (size_t i = 1; i < line.size(); ++i)
        if (x <= line[i].x) {
            // The earlier tests leave x greater than the previous point's x, so the gap is
            // positive here; the floor matters only for gaps narrower than 1e-6.
            float t = (x - line[i - 1].x) / std::max(1e-6f, line[i].x - line[i - 1].x);
            return line[i - 1].y + (line[i].y - line[i - 1].y) * t;
        }
    return line.back().y;
}

// The size is half the cloud's width. The underside leans towards the sky's top colour, so clouds
// follow the map's palette.
void cloud(Sheet& s, Vec2 c, float size, Color col) {
    Points outline = smooth({{c.x - size, c.y},
                             {c.x - size * 0.7f, c.y + size * 0.35f},
                             {c.x - size * 0.25f, c.y + size * 0.55f},
                             {c.x + size * 0.2f, c.y + size * 0.7f},
                             {c.x + size * 0.65f, c.y + size * 0.4f},
                             {c.x + size, c.y + 0.05f * size},
                             {c.x + size * 0.4f, c.y - size * 0.12f},
                             {c.x - size * 0.5f, c.y - size * 0.12f}},
                            5);
    s.art.add(kit::vertical(outline, col, kit::mixRgb(col, s.pal.skyTop, 0.18f)));
}

// The discs go from largest to smallest because the halos overlap: the outer ring shows 0.18 of
// the glow, while inside 1.5 r both layers add up to about 0.43 (1 - 0.82 * 0.7).
void sun(Sheet& s, Vec2 c, float r, Color col, Color glow) {
    s.art.add(flat(circle(c, r * 2.2f, 40), glow.withAlpha(0.18f)));
    s.art.add(flat(circle(c, r * 1.5f, 40), glow.withAlpha(0.3f)));
    s.art.add(flat(circle(c, r, 40), col));
}

// The foot is at b, and the trunk goes 1 unit deeper so that sloping ground leaves no gap under
// it. For h = 10 the crown has r = 3.2 and its centre 6.8 up, which puts its top at 10 and its
// underside near 4.3, hiding the trunk's end at 5.
void roundTree(Sheet& s, Vec2 b, float h, Color crown, Color trunk) {
    float tw = h * 0.09f;
    s.art.add(piece(s, rect({b.x - tw, b.y - 1.0f}, {b.x + tw, b.y + h * 0.5f}), trunk));
    float r = h * 0.32f;
    Vec2 c{b.x, b.y + h - r};
    Points crownPts = smooth({{c.x - r, c.y - r * 0.35f},
                              {c.x - r * 0.85f, c.y + r * 0.5f},
                              {c.x - r * 0.2f, c.y + r * 1.0f},
                              {c.x + r * 0.6f, c.y + r * 0.75f},
                              {c.x + r, c.y},
                              {c.x + r * 0.6f, c.y - r * 0.75f},
                              {c.x - r * 0.4f, c.y - r * 0.8f}},
                             5);
    s.art.add(piece(s, crownPts, crown, 0.28f));
    s.art.add(flat(ellipse({c.x - r * 0.35f, c.y + r * 0.4f}, r * 0.35f, r * 0.22f, 12),
                   tint(crown, 0.25f).withAlpha(0.7f)));
}

void pine(Sheet& s, Vec2 b, float h, Color col, bool snow) {
    float tw = h * 0.05f;
    s.art.add(piece(s, rect({b.x - tw, b.y - 1.0f}, {b.x + tw, b.y + h * 0.25f}),
                    kit::mixRgb(col, Color::hex(0x5a3a28), 0.6f)));
    const int tiers = 3;
    // Each tier starts below the top of the one before and is drawn over it, so no gap opens
    // between them. For h = 10 they span 1.5 to 5.7, 4.1 to 7.9 and 6.7 to 10.1, with half widths
    // of 3.6, 2.7 and 1.8.
    for (int t = 0; t < tiers; ++t) {
        float y0 = b.y + h * (0.15f + 0.26f * float(t));
        float w = h * (0.36f - 0.09f * float(t));
        float y1 = y0 + h * (0.42f - 0.04f * float(t));
        Points tier{{b.x - w, y0}, {b.x + w, y0}, {b.x + w * 0.12f, y1}, {b.x - w * 0.12f, y1}};
        s.art.add(piece(s, tier, col, 0.25f));
        if (snow) {
            // The snow covers the top 38% of the tier. The tier's half width there is about 0.45
            // w, so the cap's 0.55 w hangs over the sides a little. The dips of 0.25 and 0.3 below
            // are in plain units and do not scale with h, so they look deeper on a short pine.
            float sy = y1 - (y1 - y0) * 0.38f, sw = w * 0.55f;
            Points cap{{b.x - sw, sy},
                       {b.x - sw * 0.5f, sy + 0.08f * h * 0.1f},
                       {b.x - sw * 0.3f, sy - 0.25f},
                       {b.x, sy - 0.05f},
                       {b.x + sw * 0.35f, sy - 0.3f},
                       {b.x + sw, sy},
                       {b.x + w * 0.12f, y1},
                       {b.x - w * 0.12f, y1}};
            s.art.add(flat(cap, Color::hex(0xffffff)));
        }
    }
}

void deadTree(Sheet& s, Vec2 b, float h, Color col) {
    // The floor keeps trees shorter than about 1.7 from getting a hairline trunk.
    float w = std::max(0.12f, h * 0.07f);
    Points trunk{{b.x - w * 1.4f, b.y - 1.0f}, {b.x + w * 1.4f, b.y - 1.0f},
                 {b.x + w, b.y + h * 0.3f},    {b.x + w * 0.9f, b.y + h * 0.75f},
                 {b.x + w * 0.2f, b.y + h},    {b.x - w * 0.6f, b.y + h * 0.7f},
                 {b.x - w, b.y + h * 0.3f}};
    s.art.add(piece(s, trunk, col, 0.2f));
    auto branch = [&](Vec2 from, Vec2 mid, Vec2 to, float width) {
        s.art.add(kit::stroke(smoothOpen({from, mid, to}), width, col));
    };
    branch({b.x, b.y + h * 0.55f}, {b.x - h * 0.2f, b.y + h * 0.7f},
           {b.x - h * 0.35f, b.y + h * 0.72f}, w * 1.1f);
    branch({b.x, b.y + h * 0.7f}, {b.x + h * 0.18f, b.y + h * 0.8f},
           {b.x + h * 0.3f, b.y + h * 0.95f}, w * 0.9f);
    // This twig starts on the left branch, not on the trunk, and droops from there; if the left
    // branch moves, its start must move as well.
    branch({b.x - h * 0.25f, b.y + h * 0.7f}, {b.x - h * 0.3f, b.y + h * 0.6f},
           {b.x - h * 0.33f, b.y + h * 0.5f}, w * 0.6f);
}

void bush(Sheet& s, Vec2 b, float w, Color col, Color hi) {
    Points outline;
    int lobes = 3 + int(w > 3.0f) + int(w > 5.0f);
    // The outline starts with the two buried base corners, right then left, and the lobes follow
    // from left to right. That order closes the loop without crossing itself.
    std::vector<Vec2> through{{b.x + w * 0.5f, b.y - 0.6f}, {b.x - w * 0.5f, b.y - 0.6f}};
    for (int i = 0; i < lobes; ++i) {
        float t = (float(i) + 0.5f) / float(lobes);
        float x = b.x - w * 0.5f + w * t;
        // The first factor varies the lobes by index and by the bush's x, so neighbours differ
        // without using up random numbers. The second lowers the outer lobes: with four lobes the
        // outer ones get about 0.78 of their height and the inner ones 0.97.
        float bump = w * (0.22f + 0.12f * std::sin(float(i) * 2.1f + b.x)) *
                     (0.65f + 0.35f * std::sin(eng::kPi * t));
        through.push_back({x - w * 0.25f / float(lobes), b.y + bump * 0.8f});
        through.push_back({x + w * 0.1f / float(lobes), b.y + bump});
    }
    s.art.add(piece(s, smooth(through, 4), col, 0.3f));
    s.art.add(flat(ellipse({b.x - w * 0.15f, b.y + w * 0.2f}, w * 0.18f, w * 0.07f, 12),
                   hi.withAlpha(0.55f)));
}

void rock(Sheet& s, Vec2 b, float w, float h, Color col) {
    Points outline{{b.x - w * 0.5f, b.y - 0.5f},       {b.x + w * 0.5f, b.y - 0.5f},
                   {b.x + w * 0.45f, b.y + h * 0.45f}, {b.x + w * 0.2f, b.y + h},
                   {b.x - w * 0.25f, b.y + h * 0.9f},  {b.x - w * 0.48f, b.y + h * 0.4f}};
    s.art.add(piece(s, outline, col, 0.3f));
    s.art.add(flat({{b.x - w * 0.22f, b.y + h * 0.82f},
                    {b.x + w * 0.15f, b.y + h * 0.9f},
                    {b.x + w * 0.32f, b.y + h * 0.5f},
                    {b.x - w * 0.3f, b.y + h * 0.45f}},
                   tint(col, 0.2f)));
}

void reeds(Sheet& s, Vec2 b, float h, Color col, Color tip) {
    // Stalks are numbered -2 to 2 around the middle, and foot offset and lean share that sign, so
    // the clump fans outwards. At h = 3 the outer feet stand 0.54 from the centre and their tips
    // 0.96. Only stalks 0, 2 and 4 carry a head.
    for (int i = 0; i < 5; ++i) {
        float x = b.x + (float(i) - 2) * h * 0.09f;
        float lean = (float(i) - 2) * h * 0.07f;
        float hh = h * (0.7f + 0.3f * std::fabs(std::sin(float(i) * 1.7f + b.x)));
        s.art.add(kit::stroke(
            smoothOpen({{x, b.y - 0.5f}, {x + lean * 0.3f, b.y + hh * 0.5f}, {x + lean, b.y + hh}}),
            std::max(0.08f, h * 0.035f), col));
        if (i % 2 == 0)
            s.art.add(piece(s,
                            capsule({x + lean * 0.85f, b.y + hh * 0.78f},
                                    {x + lean, b.y + hh * 0.95f}, h * 0.035f, h * 0.035f, 4),
                            tip, 0.1f));
    }
}

void cactus(Sheet& s, Vec2 b, float h, Color col) {
    float w = h * 0.12f;
    // The capsule's end stops w short of h because its round cap adds that radius back. Both arms
    // start 0.6 w from the axis, inside the trunk, so they join without a gap.
    s.art.add(piece(s, capsule({b.x, b.y - 0.5f}, {b.x, b.y + h - w}, w, w, 6), col, 0.2f));
    s.art.add(
        piece(s,
              Path({b.x - w * 0.6f, b.y + h * 0.42f})
                  .to({b.x - w * 2.2f, b.y + h * 0.42f})
                  .quad({b.x - w * 2.9f, b.y + h * 0.42f}, {b.x - w * 2.9f, b.y + h * 0.7f}, 4)
                  .to({b.x - w * 2.0f, b.y + h * 0.7f})
                  .to({b.x - w * 2.0f, b.y + h * 0.58f})
                  .to({b.x - w * 0.6f, b.y + h * 0.58f})
                  .done(),
              col, 0.2f));
    s.art.add(
        piece(s,
              Path({b.x + w * 0.6f, b.y + h * 0.3f})
                  .to({b.x + w * 2.0f, b.y + h * 0.3f})
                  .quad({b.x + w * 2.7f, b.y + h * 0.3f}, {b.x + w * 2.7f, b.y + h * 0.55f}, 4)
                  .to({b.x + w * 1.8f, b.y + h * 0.55f})
                  .to({b.x + w * 1.8f, b.y + h * 0.45f})
                  .to({b.x + w * 0.6f, b.y + h * 0.45f})
                  .done(),
              col, 0.2f));
    s.art.add(flat(rect({b.x - w * 0.2f, b.y}, {b.x + w * 0.05f, b.y + h - w * 1.5f}),
                   tint(col, 0.25f).withAlpha(0.6f)));
}

// The lean is a sideways distance in units, not a fraction of h: the tip moves by all of it and
// the shoulders, at 0.75 h, by 0.7 of it. The glow is added first so that it stays behind the gem.
void crystal(Sheet& s, Vec2 b, float h, float lean, Color col) {
    float w = h * 0.22f;
    Points gem{{b.x - w, b.y - 0.3f},
               {b.x + w, b.y - 0.3f},
               {b.x + w + lean * 0.7f, b.y + h * 0.75f},
               {b.x + lean, b.y + h},
               {b.x - w + lean * 0.7f, b.y + h * 0.75f}};
    s.art.add(flat(circle({b.x + lean * 0.5f, b.y + h * 0.5f}, h * 0.6f, 24), col.withAlpha(0.1f)));
    s.art.add(piece(s, gem, col, 0.35f));
    s.art.add(
        flat({{b.x - w * 0.2f, b.y}, {b.x + w * 0.25f, b.y}, {b.x + lean * 0.9f, b.y + h * 0.92f}},
             tint(col, 0.55f)));
}

void spike(Sheet& s, Vec2 root, float len, float w, Color col, bool down) {
    // The sign mirrors the spike vertically. Hanging from root y 20 with len 6, its base is buried
    // at 21 and its tip is at 14; pointing up, the base is at 19 and the tip at 26.
    float d = down ? -1.0f : 1.0f;
    Points p{{root.x - w * 0.5f, root.y - d * 1.0f},
             {root.x + w * 0.5f, root.y - d * 1.0f},
             {root.x + w * 0.42f, root.y + d * len * 0.3f},
             {root.x + w * 0.12f, root.y + d * len * 0.8f},
             {root.x, root.y + d * len},
             {root.x - w * 0.2f, root.y + d * len * 0.7f},
             {root.x - w * 0.45f, root.y + d * len * 0.25f}};
    s.art.add(piece(s, p, col, down ? 0.0f : 0.25f));
    s.art.add(flat({{root.x - w * 0.25f, root.y},
                    {root.x - w * 0.05f, root.y},
                    {root.x - w * 0.08f, root.y + d * len * 0.6f}},
                   tint(col, 0.2f).withAlpha(0.7f)));
}

void mushroom(Sheet& s, Vec2 b, float h, Color cap, Color stem) {
    float sw = h * 0.12f;
    s.art.add(piece(s, rect({b.x - sw, b.y - 0.4f}, {b.x + sw, b.y + h * 0.7f}), stem, 0.15f));
    // The curve does not reach its control points: with ends at 0.62 h and controls at 1.05 h, the
    // cap peaks at about 0.94 h. The stem runs up to 0.7 h, so its end is hidden behind the cap.
    Points capPts =
        Path({b.x - h * 0.45f, b.y + h * 0.62f})
            .cubic({b.x - h * 0.45f, b.y + h * 1.05f}, {b.x + h * 0.45f, b.y + h * 1.05f},
                   {b.x + h * 0.45f, b.y + h * 0.62f}, 10)
            .done();
    s.art.add(piece(s, capPts, cap, 0.25f));
    s.art.add(flat(circle({b.x - h * 0.15f, b.y + h * 0.85f}, h * 0.06f, 8), tint(cap, 0.7f)));
    s.art.add(flat(circle({b.x + h * 0.18f, b.y + h * 0.78f}, h * 0.05f, 8), tint(cap, 0.7f)));
}

void fern(Sheet& s, Vec2 b, float size, Color col) {
    for (int i = -2; i <= 2; ++i) {
        // Five leaves fan out at 38, 64, 90, 116 and 142 degrees, the outermost at 0.76 of the
        // full size.
        float ang = 90.0f + float(i) * 26.0f;
        float r = size * (1.0f - 0.12f * float(std::abs(i)));
        Vec2 tip{b.x + std::cos(ang * eng::kDegToRad) * r,
                 b.y + std::sin(ang * eng::kDegToRad) * r};
        // Pushing the middle up and towards the leaf's own side makes it arch over instead of
        // running straight to the tip.
        Vec2 mid{(b.x + tip.x) * 0.5f - float(i) * size * 0.08f,
                 (b.y + tip.y) * 0.5f + size * 0.1f};
        Points leaf = Path(b)
                          .quad({mid.x - size * 0.14f, mid.y}, tip, 6)
                          .quad({mid.x + size * 0.14f, mid.y}, b, 6)
                          .done();
        // The second curve ends back at b, where the path began; the closed shape must not hold
        // that point twice.
        leaf.pop_back();
        s.art.add(piece(s, leaf, col, 0.2f));
    }
}

void column(Sheet& s, Vec2 b, float w, float h, Color col) {
    Color lite = tint(col, 0.15f);
    s.art.add(piece(s, rect({b.x - w * 0.5f, b.y - 1.5f}, {b.x + w * 0.5f, b.y + h}), col, 0.15f));
    // Three grooves at the quarter points. They stop 0.8 from each end, just where the base and
    // the capital begin. Those heights are fixed, so h must be above 1.6 for the grooves to have
    // any length.
    for (int i = 1; i < 4; ++i) {
        float x = b.x - w * 0.5f + w * float(i) / 4.0f;
        s.art.add(flat(rect({x - w * 0.03f, b.y + 0.8f}, {x + w * 0.03f, b.y + h - 0.8f}),
                       kit::shade(col, 0.25f, kWorldShade).withAlpha(0.6f)));
    }
    s.art.add(
        piece(s, rect({b.x - w * 0.75f, b.y - 0.5f}, {b.x + w * 0.75f, b.y + 0.8f}), lite, 0.2f));
    s.art.add(piece(s, rect({b.x - w * 0.8f, b.y + h - 0.8f}, {b.x + w * 0.8f, b.y + h + 0.2f}),
                    lite, 0.2f));
}

void archWindow(Sheet& s, Vec2 c, float w, float h, Color frame, Color light) {
    // Traces from the lower right corner over a half circle to the lower left. The circle's centre
    // sits half a width below the top, so the arch peaks exactly at hh / 2, and hh must be at
    // least ww. For w = 2 and h = 5 the glass peaks 2.5 above c and the frame 2.8.
    auto archPts = [&](float ww, float hh) {
        Points p{{c.x + ww * 0.5f, c.y - hh * 0.5f}};
        Points top = arc({c.x, c.y + hh * 0.5f - ww * 0.5f}, ww * 0.5f, ww * 0.5f, 0, 180, 12);
        p.insert(p.end(), top.begin(), top.end());
        p.push_back({c.x - ww * 0.5f, c.y - hh * 0.5f});
        return p;
    };
    s.art.add(piece(s, archPts(w * 1.3f, h * 1.12f), frame, 0.15f));
    s.art.add(kit::vertical(archPts(w, h), tint(light, 0.4f), light));
    s.art.add(
        flat(rect({c.x - w * 0.04f, c.y - h * 0.5f}, {c.x + w * 0.04f, c.y + h * 0.45f}), frame));
    s.art.add(
        flat(rect({c.x - w * 0.5f, c.y - h * 0.02f}, {c.x + w * 0.5f, c.y + h * 0.05f}), frame));
}

void banner(Sheet& s, Vec2 t, float w, float len, Color col, Color trim) {
    s.art.add(
        piece(s, rect({t.x - w * 0.62f, t.y - 0.15f}, {t.x + w * 0.62f, t.y + 0.2f}), trim, 0.1f));
    // Hangs down from t, and the point adds 0.45 w to len: w = 2 and len = 6 reach 6.9 below t.
    Points cloth{{t.x - w * 0.5f, t.y},
                 {t.x + w * 0.5f, t.y},
                 {t.x + w * 0.5f, t.y - len},
                 {t.x, t.y - len - w * 0.45f},
                 {t.x - w * 0.5f, t.y - len}};
    s.art.add(piece(s, cloth, col, 0.25f));
    s.art.add(
        flat(rect({t.x - w * 0.5f, t.y - len * 0.12f}, {t.x + w * 0.5f, t.y - len * 0.06f}), trim));
    s.art.add(flat(star({t.x, t.y - len * 0.5f}, w * 0.28f, w * 0.12f), trim));
}

void torch(Sheet& s, Vec2 b, float h, Color metal, Color flame) {
    s.art.add(
        piece(s, rect({b.x - h * 0.05f, b.y}, {b.x + h * 0.05f, b.y + h * 0.75f}), metal, 0.2f));
    s.art.add(piece(s,
                    poly({{b.x - h * 0.16f, b.y + h * 0.72f},
                          {b.x + h * 0.16f, b.y + h * 0.72f},
                          {b.x + h * 0.1f, b.y + h * 0.62f},
                          {b.x - h * 0.1f, b.y + h * 0.62f}}),
                    metal, 0.2f));
    // The halo goes under the flame. The flame's tip is at 1.1 h, so the torch stands taller than
    // h.
    s.art.add(flat(circle({b.x, b.y + h * 0.9f}, h * 0.35f, 20), flame.withAlpha(0.18f)));
    s.art.add(flat({{b.x - h * 0.13f, b.y + h * 0.74f},
                    {b.x + h * 0.13f, b.y + h * 0.74f},
                    {b.x + h * 0.06f, b.y + h * 0.95f},
                    {b.x, b.y + h * 1.1f},
                    {b.x - h * 0.08f, b.y + h * 0.92f}},
                   flame));
    s.art.add(flat({{b.x - h * 0.06f, b.y + h * 0.74f},
                    {b.x + h * 0.06f, b.y + h * 0.74f},
                    {b.x, b.y + h * 0.92f}},
                   Color::hex(0xfff3b0)));
}

// Returns one closed shape for each stretch of the line above level, with a ragged lower edge. For
// (0, 0), (2, 4), (4, 0) at level 2 with ragged 0.5, the crossings are x = 1 and 3, and a single
// tooth goes to (2, 1.5). The points must run from left to right, as a negative span is dropped at
// the end.
std::vector<Points> caps(const Points& line, float level, float ragged) {
    std::vector<Points> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i].y <= level)
            ++i;
        if (i >= line.size()) break;
        size_t start = i;
        while (i < line.size() && line[i].y > level)
            ++i;
        size_t end = i; // one past the run
        Points cap;
        // Where the run crosses the level on either side.
        auto cross = [&](size_t a, size_t b) {
            Vec2 p = line[a], q = line[b];
            // One of the two points is at or below the level and the other strictly above it, so
            // the divisor is never zero.
            float t = (level - p.y) / (q.y - p.y);
            return Vec2{p.x + (q.x - p.x) * t, level};
        };
        // A run that touches an end of the line has no crossing there and is closed straight down
        // to the level instead.
        Vec2 l = start > 0 ? cross(start - 1, start) : Vec2{line[start].x, level};
        Vec2 r = end < line.size() ? cross(end - 1, end) : Vec2{line[end - 1].x, level};
        cap.push_back(l);
        for (size_t k = start; k < end; ++k)
            cap.push_back(line[k]);
        cap.push_back(r);
        // Ragged lower edge, right to left.
        float span = r.x - l.x;
        // The floor of 0.5 keeps the division valid when ragged is 0 and limits the edge to two
        // teeth per unit; at least two steps guarantee one tooth.
        int teeth = std::max(2, int(span / std::max(0.5f, ragged * 1.6f)));
        for (int k = 1; k < teeth; ++k) {
            float x = r.x - span * float(k) / float(teeth);
            cap.push_back({x, level - (k % 2 ? ragged : ragged * 0.3f)});
        }
        // Slivers no wider than 0.2 are left out.
        if (span > 0.2f) out.push_back(std::move(cap));
    }
    return out;
}

// Samples 49 points from left to right, the order heightAt and caps rely on.
Points moundLine(const Sheet& s, float edge, float crest) {
    Points line;
    const int n = 48;
    for (int i = 0; i <= n; ++i) {
        float u = float(i) / float(n);
        // Flat and low at both edges, so that sheets at different heights meet below the floors.
        float rise = std::sin(eng::kPi * u);
        // Squaring the sine makes the slope zero at both edges, and the factor brings the middle
        // to exactly 1. A quarter of the way in, rise is about 0.57, so edge 2 and crest 10 give
        // 6.6 before the wobble. The wobble is scaled by rise, so it fades out at the edges, but
        // it can lift the middle up to 0.25 above crest.
        rise = rise * rise * (1.5f - 0.5f * rise);
        float wobble = 0.25f * std::sin(u * 13.0f + float(s.index) * 2.0f) * rise;
        line.push_back({s.left() + s.width * u, edge + (crest - edge) * rise + wobble});
    }
    return line;
}

} // namespace content::art::world::bg
