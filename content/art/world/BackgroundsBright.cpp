// The backgrounds of the open-sky maps: meadow, desert, snow field and forest.
#include "content/art/world/BackgroundMaps.h"

namespace content::art::world::bg {

using namespace kit;

namespace {

constexpr Color kWhite = Color::hex(0xffffff);

// Takes the next value from the sheet's own generator, which backgroundSheet() seeds from stage,
// layer and sheet index: stage 3, layer 2, index 1 gives 3208 (3000 + 200 + 7 + 1). The painters
// pass it into the second wave list of horizon(), so those waves differ between the sheets of a
// layer, while the first list holds constants and is the same on all of them. A draw added or
// removed here shifts the values of the draws that follow on that sheet.
float jitter(Sheet& s) {
    return s.rnd.next();
}

} // namespace

// Paints one layer and relies on the order of adding, since later shapes cover earlier ones. Trees
// and bushes take their foot from heightAt(), sunk a little below the line, and go in ahead of
// ground(), whose fill then hides that foot. Layer 0 also brings the sky; the default case is the
// near mound of layer 3.
void meadow(Sheet& s) {
    const StagePalette& p = s.pal;
    const float w = s.width;
    switch (s.layer) {
    case 0: {
        sky(s, p.skyTop, p.skyHorizon);
        // Clouds go in between the sky and the range, so a low one passes behind the peaks.
        for (float x : s.spread(4, 30))
            cloud(s, {x, s.rnd.range(22, 40)}, s.rnd.range(7, 12),
                  mixRgb(kWhite, p.skyHorizon, 0.15f));
        // The jitter draws sit inside braces, which C++ evaluates from left to right, so the first
        // wave gets the earlier value in any build.
        Points far = horizon(w, 14, {{2, 4, 0.1f, true}},
                             {{3.3f, 13, jitter(s), true}, {7.7f, 4, jitter(s), true}}, 180);
        ground(s, far, p.layer[0], mixRgb(p.layer[0], p.skyHorizon, 0.3f), 24);
        // One closed shape comes back for each stretch of the line above 27, and a range that
        // stays lower gets no snow. The caps must follow ground(), which would otherwise paint
        // over them.
        for (const Points& c : caps(far, 27, 1.6f))
            s.art.add(flat(c, mixRgb(kWhite, p.layer[0], 0.25f)));
        break;
    }
    case 1: {
        Points hills =
            horizon(w, 6, {{3, 2, 0}}, {{1.7f, 4, jitter(s)}, {4.2f, 1.5f, jitter(s)}}, 140);
        // heightAt() and ground() must work on the same points; with two different lines the trees
        // would float or sink.
        for (float x : s.spread(7, 8))
            roundTree(s, {x, heightAt(hills, x) - 0.3f}, s.rnd.range(4, 6),
                      mixRgb(p.layer[1], p.layer[2], 0.6f),
                      mixRgb(Color::hex(0x8a6a4a), p.layer[1], 0.5f));
        ground(s, hills, p.layer[1], shade(p.layer[1], 0.1f, kWorldShade), 10);
        break;
    }
    case 2: {
        Points hills = horizon(w, 3, {{4, 1, 0.5f}}, {{2.2f, 2, jitter(s)}}, 120);
        // A margin of 7 leaves room for the companion bush: its foot lies at most 4 to the right
        // of the tree, still 3 units inside the sheet.
        for (float x : s.spread(4, 7)) {
            float y = heightAt(hills, x) - 0.2f;
            roundTree(s, {x, y}, s.rnd.range(7, 10), mixRgb(p.layer[2], p.layer[3], 0.55f),
                      Color::hex(0x8a5f3c));
            bush(s, {x + s.rnd.range(2.5f, 4), heightAt(hills, x + 3) - 0.2f}, s.rnd.range(2.5f, 4),
                 mixRgb(p.layer[2], p.layer[3], 0.3f), p.layerDetail[2]);
        }
        ground(s, hills, p.layer[2], shade(p.layer[2], 0.12f, kWorldShade), 6);
        break;
    }
    default: {
        Points m = moundLine(s, -1.6f, 0.8f);
        int k = 0;
        for (float x : s.spread(3, 7, 0.25f)) {
            float y = heightAt(m, x) - 0.2f;
            // The test reads k before raising it. Over three positions k is 0, 1, 2, so the first
            // and third get a tree with a small bush and the second a single wide bush.
            if (k++ % 2 == 0) {
                roundTree(s, {x, y}, s.rnd.range(7, 9.5f), tint(p.layer[3], 0.12f),
                          Color::hex(0x7a4a2a));
                bush(s, {x - 2.5f, heightAt(m, x - 2.5f) - 0.2f}, 3.5f, p.layer[3],
                     p.layerDetail[2]);
            } else {
                bush(s, {x, y}, s.rnd.range(5, 7), tint(p.layer[3], 0.05f), p.layerDetail[2]);
            }
            for (int f = 0; f < 4; ++f) {
                // The flower's height is read at its own x, up to 3 units from the clump's,
                // because the mound is curved. Its centre stays 0.2 to 0.9 above the line, so the
                // ground added later does not swallow it.
                float fx = x + s.rnd.range(-3, 3);
                Color c = f % 2 ? p.accent : p.accent2;
                Vec2 at{fx, heightAt(m, fx) + s.rnd.range(0.2f, 0.9f)};
                flower(s.art, at, 0.34f, c, Color::hex(0xf5a03c), s.line * 0.6f, kInk,
                       s.rnd.range(0, 70));
            }
        }
        ground(s, m, p.layer[3], shade(p.layer[3], 0.2f, kWorldShade), 4.0f);
        break;
    }
    }
}

// Works like meadow(): far shapes first, then whatever stands on the dunes, then the dunes over
// their feet. Single landmarks are tied to sheet 0, so they do not return on the layer's other
// sheets.
void desert(Sheet& s) {
    const StagePalette& p = s.pal;
    const float w = s.width;
    switch (s.layer) {
    case 0: {
        sky(s, p.skyTop, p.skyHorizon);
        // The position is fixed, so the sheet must reach well beyond 60 units on each side of its
        // middle for the disc to fit.
        if (s.index == 0) sun(s, {-60, 30}, 6, Color::hex(0xfff6d8), Color::hex(0xffe4a0));
        for (float x : s.spread(3, 30)) {
            // The widest mesa reaches 26 units to either side of x, less than the margin of 30, so
            // none is cut by the sheet's edge.
            float mw = s.rnd.range(34, 52), mh = s.rnd.range(20, 30);
            // The outline runs from the left foot to the right and back over the top, with uneven
            // shoulders. A mesa 40 wide and 25 high has its flat top from x - 11.2 to x + 12, its
            // right shoulder at height 20 and its left one at 18.75. The feet at y = 0 are left
            // for the dunes to cover.
            Points mesa{{x - mw * 0.5f, 0},  {x + mw * 0.5f, 0},   {x + mw * 0.36f, mh * 0.8f},
                        {x + mw * 0.3f, mh}, {x - mw * 0.28f, mh}, {x - mw * 0.38f, mh * 0.75f}};
            s.art.add(kit::vertical(mesa, mixRgb(p.layer[0], p.layer[1], 0.3f), p.layer[0]));
            // A light band 0.3 thick just under the rim. It uses the same 0.28 and 0.3 factors as
            // the mesa's top corners; change them together or the band sticks out or falls short.
            s.art.add(flat(rect({x - mw * 0.28f, mh - 1.2f}, {x + mw * 0.3f, mh - 0.9f}),
                           tint(p.layer[0], 0.3f)));
        }
        Points dunes = horizon(w, 2, {{3, 1.5f, 0}}, {{2.7f, 2.5f, jitter(s)}}, 140);
        ground(s, dunes, p.layer[0], mixRgb(p.layer[0], p.skyHorizon, 0.3f), 10);
        break;
    }
    case 1: {
        Points dunes = horizon(w, 4, {{2, 2.5f, 0.25f}},
                               {{1.3f, 3.5f, jitter(s)}, {3.1f, 1.2f, jitter(s)}}, 140);
        // This branch draws nothing from the generator, so it leaves the sequence of random values
        // as it is on the other sheets.
        if (s.index == 0) {
            // A pyramid far out in the dunes: a lit face and a shaded one.
            Vec2 b{-22, 1.5f};
            float pw = 30, ph = 17;
            // Both faces share the edge from (-19.6, 1.5) to the apex at (-22, 18.5), so no gap
            // opens between them. The lit face starts at x = -37 and the shaded one ends at -7.
            s.art.add(flat({{b.x - pw * 0.5f, b.y}, {b.x + pw * 0.08f, b.y}, {b.x, b.y + ph}},
                           tint(p.layer[1], 0.25f)));
            s.art.add(flat({{b.x + pw * 0.08f, b.y}, {b.x + pw * 0.5f, b.y}, {b.x, b.y + ph}},
                           shade(p.layer[1], 0.2f, kWorldShade)));
        }
        ground(s, dunes, tint(p.layer[1], 0.1f), p.layer[1], 10);
        break;
    }
    case 2: {
        Points dunes = horizon(w, 2.5f, {{3, 1.2f, 0.6f}}, {{1.8f, 2, jitter(s)}}, 120);
        Color green = mixRgb(p.accent, p.layer[2], 0.35f);
        for (float x : s.spread(3, 8)) {
            cactus(s, {x, heightAt(dunes, x) - 0.2f}, s.rnd.range(5, 7.5f), green);
            // Kept in a variable because the rock's x and the height under it must come from the
            // same draw.
            float rx = x + s.rnd.range(4, 7);
            rock(s, {rx, heightAt(dunes, rx) - 0.2f}, s.rnd.range(2.5f, 4), s.rnd.range(1.5f, 2.5f),
                 mixRgb(p.layer[2], p.layer[3], 0.5f));
        }
        ground(s, dunes, tint(p.layer[2], 0.1f), shade(p.layer[2], 0.1f, kWorldShade), 6);
        break;
    }
    default: {
        Points m = moundLine(s, -1.6f, 0.6f);
        Color stone = mixRgb(p.layer[3], Color::hex(0xe89a50), 0.4f);
        int k = 0;
        for (float x : s.spread(3, 7, 0.25f)) {
            float y = heightAt(m, x) - 0.2f;
            // Even counts place a large rock with a smaller, darker one beside it, odd counts a
            // cactus with a dry bush.
            if (k++ % 2 == 0) {
                rock(s, {x, y}, s.rnd.range(6, 8), s.rnd.range(3.5f, 5), stone);
                rock(s, {x + 3.2f, heightAt(m, x + 3.2f) - 0.2f}, 3, 2,
                     shade(stone, 0.1f, kWorldShade));
            } else {
                cactus(s, {x, y}, s.rnd.range(6, 8), Color::hex(0x4f9a4a));
                bush(s, {x + 2.4f, heightAt(m, x + 2.4f) - 0.1f}, 2.4f, Color::hex(0xa88a3a),
                     Color::hex(0xe0c070));
            }
        }
        ground(s, m, p.layer[3], shade(p.layer[3], 0.15f, kWorldShade), 4.0f);
        break;
    }
    }
}

// Follows the same scheme as meadow(), with pines in place of round trees. The last argument of
// each pine() call is true here, which puts snow on its tiers.
void snow(Sheet& s) {
    const StagePalette& p = s.pal;
    const float w = s.width;
    switch (s.layer) {
    case 0: {
        sky(s, p.skyTop, p.skyHorizon);
        Points far = horizon(w, 14, {{2, 5, 0.2f, true}},
                             {{3.6f, 15, jitter(s), true}, {8.3f, 4, jitter(s), true}}, 180);
        ground(s, far, p.layer[0], mixRgb(p.layer[0], p.skyHorizon, 0.2f), 24);
        // The snow line of 24 is lower than the meadow's 27 and the ragged edge deeper, so the
        // white comes further down the slopes.
        for (const Points& c : caps(far, 24, 2.0f))
            s.art.add(flat(c, kWhite));
        break;
    }
    case 1: {
        Points hills = horizon(w, 5, {{3, 2, 0}}, {{1.9f, 3.5f, jitter(s)}}, 140);
        for (float x : s.spread(9, 8))
            pine(s, {x, heightAt(hills, x) - 0.2f}, s.rnd.range(4, 6.5f),
                 mixRgb(Color::hex(0x5f8fc0), p.layer[1], 0.45f), true);
        ground(s, hills, tint(p.layer[1], 0.55f), p.layer[1], 10);
        break;
    }
    case 2: {
        Points hills = horizon(w, 3, {{4, 1, 0.5f}}, {{2.6f, 1.6f, jitter(s)}}, 120);
        for (float x : s.spread(4, 7)) {
            for (int t = 0; t < 2; ++t) {
                // The first pine stands at x itself, as the factor is 0, though the draw is still
                // made; the second stands 2.5 to 3.5 units to its right. Each then reads its own
                // ground height.
                float tx = x + float(t) * s.rnd.range(2.5f, 3.5f);
                pine(s, {tx, heightAt(hills, tx) - 0.2f}, s.rnd.range(7, 11), p.layer[2], true);
            }
        }
        ground(s, hills, p.layerDetail[2], mixRgb(p.layerDetail[2], p.layer[2], 0.4f), 6);
        break;
    }
    default: {
        Points m = moundLine(s, -1.6f, 0.7f);
        int k = 0;
        for (float x : s.spread(3, 7, 0.25f)) {
            float y = heightAt(m, x) - 0.2f;
            if (k++ % 2 == 0) {
                pine(s, {x, y}, s.rnd.range(7.5f, 10), p.layer[3], true);
                pine(s, {x + 3, heightAt(m, x + 3) - 0.2f}, s.rnd.range(5, 6.5f),
                     tint(p.layer[3], 0.1f), true);
            } else {
                rock(s, {x, y}, s.rnd.range(4, 6), s.rnd.range(2.2f, 3.2f), Color::hex(0x7f9cc0));
                // The snow patch spans 1.8 to 3.0 above the foot. Rocks here are 2.2 to 3.2 high,
                // so it meets the top of even the lowest one. It must follow the rock to lie on
                // it.
                s.art.add(flat(ellipse({x, y + 2.4f}, 2.2f, 0.6f, 16), kWhite));
            }
        }
        ground(s, m, p.layerDetail[3], mixRgb(p.layerDetail[3], p.layer[2], 0.5f), 4.0f);
        break;
    }
    }
}

// Builds depth from overlapping masses of leaves: two crown lines on layer 0, pine tips behind
// crowns on layer 1, whole trunks with foliage on layer 2 and a clump on the near mound.
void forest(Sheet& s) {
    const StagePalette& p = s.pal;
    const float w = s.width;
    switch (s.layer) {
    case 0: {
        sky(s, p.skyTop, p.skyHorizon);
        // Round crowns: turned-over peaks are round crests with narrow gaps between them.
        Points far = horizon(w, 15, {{12, -1.4f, 0, true}},
                             {{31.3f, -1.0f, jitter(s), true}, {4.3f, 4, jitter(s)}}, 300);
        ground(s, far, p.layer[0], mixRgb(p.layer[0], p.skyHorizon, 0.25f), 12);
        // Added after the far crowns and set at level 3 instead of 15, so it covers only their
        // lower part.
        Points near = horizon(w, 3, {{24, -1.0f, 0.5f, true}}, {{2.7f, 2, jitter(s)}}, 300);
        ground(s, near, mixRgb(p.layer[0], p.layer[1], 0.4f), mixRgb(p.layer[0], p.layer[1], 0.3f),
               8);
        break;
    }
    case 1: {
        // The feet are at a fixed height of 8, so no line is needed yet. Tips reach 20 to 24 and
        // show above the crowns, which are laid over the feet afterwards at a level of 9.
        for (float x : s.spread(5, 8))
            pine(s, {x, 8}, s.rnd.range(12, 16), shade(p.layer[1], 0.08f, kWorldShade), false);
        Points crowns = horizon(w, 9, {{20, -1.6f, 0, true}},
                                {{47.3f, -0.8f, jitter(s), true}, {3.1f, 3, jitter(s)}}, 300);
        ground(s, crowns, p.layer[1], shade(p.layer[1], 0.12f, kWorldShade), 10);
        break;
    }
    case 2: {
        Color trunk = mixRgb(Color::hex(0x5a4030), p.layer[2], 0.35f);
        for (float x : s.spread(5, 6)) {
            float tw = s.rnd.range(1.6f, 2.4f);
            // The trunk flares at the foot: with tw = 2 its half width is 1.4 at y = -2, 1.0 at y
            // = 2 and 0.9 at y = 40. The foot lies under the forest floor added below.
            Points t{{x - tw * 0.7f, -2},  {x + tw * 0.7f, -2},  {x + tw * 0.5f, 2},
                     {x + tw * 0.45f, 40}, {x - tw * 0.45f, 40}, {x - tw * 0.5f, 2}};
            s.art.add(kit::vertical(t, shade(trunk, 0.1f, kWorldShade), trunk, s.line, s.ink));
            s.art.add(flat(rect({x - tw * 0.3f, 1}, {x - tw * 0.12f, 30}), tint(trunk, 0.15f)));
            // Four leaf masses per trunk, centred 19 to 26 high with a half height of 4 to 6, so
            // none hangs below 13. They cover their own trunk, but the next tree's trunk is
            // painted over them.
            for (int c = 0; c < 4; ++c) {
                Vec2 cc{x + s.rnd.range(-6, 6), s.rnd.range(19, 26)};
                float r = s.rnd.range(4, 6);
                s.art.add(kit::vertical(smooth(ellipse(cc, r * 1.3f, r, 10), 3), p.layerDetail[2],
                                        p.layer[2], s.line, s.ink));
            }
        }
        Points floorLine = horizon(w, 1.5f, {{4, 0.6f, 0}}, {{2.3f, 1, jitter(s)}}, 120);
        for (float x : s.spread(6, 5))
            bush(s, {x, heightAt(floorLine, x) - 0.2f}, s.rnd.range(2.5f, 4),
                 shade(p.layer[2], 0.05f, kWorldShade), p.layerDetail[2]);
        ground(s, floorLine, p.layer[2], shade(p.layer[2], 0.15f, kWorldShade), 6);
        break;
    }
    default: {
        Points m = moundLine(s, -1.6f, 0.6f);
        int k = 0;
        for (float x : s.spread(3, 7, 0.25f)) {
            float y = heightAt(m, x) - 0.2f;
            // Even counts give a large tree with a fern on its left and a mushroom on its right;
            // odd counts give a fern in the middle, a bush on the right and a smaller mushroom on
            // the left.
            if (k++ % 2 == 0) {
                roundTree(s, {x, y}, s.rnd.range(8, 10.5f), p.layerDetail[3], Color::hex(0x5a3a24));
                fern(s, {x - 2.6f, heightAt(m, x - 2.6f) - 0.1f}, 2.8f, tint(p.layer[3], 0.15f));
                mushroom(s, {x + 2.2f, heightAt(m, x + 2.2f) - 0.1f}, 1.6f, Color::hex(0xe0503a),
                         Color::hex(0xf4e6c8));
            } else {
                fern(s, {x, y}, 3.4f, tint(p.layer[3], 0.2f));
                bush(s, {x + 2.5f, heightAt(m, x + 2.5f) - 0.2f}, 3.5f, p.layer[3],
                     p.layerDetail[3]);
                mushroom(s, {x - 2.2f, heightAt(m, x - 2.2f) - 0.1f}, 1.2f, p.accent,
                         Color::hex(0xf4e6c8));
            }
        }
        ground(s, m, p.layer[3], shade(p.layer[3], 0.2f, kWorldShade), 4.0f);
        break;
    }
    }
}

} // namespace content::art::world::bg
