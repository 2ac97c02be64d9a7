// The backgrounds of the dim maps: swamp, cave, volcano and castle interior.
#include "content/art/world/BackgroundMaps.h"

#include <cmath>

namespace content::art::world::bg {

using namespace kit;

namespace {

// Draws from the generator stored in the sheet, so a sheet with the same stage, layer and index
// gets the same values again. In this file it feeds only the second wave list of a line; the first
// list is constant and so common to all sheets of a layer.
float jitter(Sheet& s) {
    return s.rnd.next();
}

/// A ceiling hanging from `level` up to the top of the sheet, its lower edge the turned-over
/// `waves` (a cave roof, a vault), with spikes of rock hanging from it.
void ceiling(Sheet& s, float level, const std::vector<Wave>& shared, const std::vector<Wave>& own,
             Color c, int spikes, float spikeLen) {
    // Built as an ordinary horizon around `level` and then mirrored about it: with level 42, a
    // crest at 48 ends up at 36. Spikes and outline below must use this mirrored line.
    Points edge = horizon(s.width, level, shared, own, 160);
    for (Vec2& p : edge)
        p.y = 2 * level - p.y; // crests hang down
    Points fill = edge;
    // Right corner first, then left, so that the outline closes without crossing itself after an
    // edge that runs from left to right.
    fill.push_back({s.right(), kSkyTop});
    fill.push_back({s.left(), kSkyTop});
    s.art.add(kit::vertical(fill, shade(c, 0.35f, kWorldShade), c));
    // The gradient ends at kSkyTop, and a flat strip in the same dark shade carries on to
    // kSheetTop. It starts 0.02 lower, so no seam shows between the two.
    s.art.add(kit::flat(rect({s.left(), kSkyTop - 0.02f}, {s.right(), kSheetTop}),
                        shade(c, 0.35f, kWorldShade)));
    // Strokes the lower edge alone, not the whole fill, so the sheet's sides and top get no line.
    // A width of 0 leaves it out.
    if (s.line > 0) s.art.add(kit::stroke(edge, s.line, s.ink));
    // The margin grows with the spikes: a length of 14 gives 10 units, a length of 9 gives 7.5.
    // Each root is sunk 0.6 up into the rock so that it joins the ceiling, and lengths run from 60
    // to 100 percent of spikeLen.
    for (float x : s.spread(spikes, spikeLen * 0.5f + 3))
        spike(s, {x, heightAt(edge, x) + 0.6f}, s.rnd.range(spikeLen * 0.6f, spikeLen),
              s.rnd.range(spikeLen * 0.25f, spikeLen * 0.4f), c, true);
}

/// A volcano's cone with a glowing crater and lava running down its flanks.
void volcanoCone(Sheet& s, Vec2 base, float width, float height, Color rockColor, Color lava) {
    // Half the width of the crater's mouth, and the scale for the glow, the lava pool and the
    // smoke. The cone painted by volcano() is 70 wide, which gives 6.3.
    float crater = width * 0.09f;
    Points cone{{base.x - width * 0.5f, base.y - 2},
                {base.x + width * 0.5f, base.y - 2},
                {base.x + width * 0.22f, base.y + height * 0.6f},
                {base.x + crater, base.y + height},
                {base.x - crater, base.y + height},
                {base.x - width * 0.25f, base.y + height * 0.55f}};
    s.art.add(kit::vertical(cone, tint(rockColor, 0.1f), rockColor, s.line, s.ink));
    // Glow and pool are centred on the rim and come after the cone, so they lie over its top edge.
    // With a base at y = 4 and a height of 30 the rim is at 34, the pool is 6.6 to either side and
    // the halo has a radius of 12.6.
    s.art.add(
        flat(circle({base.x, base.y + height + 1}, crater * 2.0f, 24), lava.withAlpha(0.15f)));
    s.art.add(flat(ellipse({base.x, base.y + height}, crater * 1.05f, crater * 0.3f, 16), lava));
    for (int i = 0; i < 3; ++i) {
        // Gives -0.6, 0.35 and 0.75 for the three streams: one down the left flank, two down the
        // right. The factor scales all the sideways offsets, so a stream spreads outward as it
        // descends and ends just above the base.
        float side = i == 1 ? 0.35f : (i == 0 ? -0.6f : 0.75f);
        Points flow = smoothOpen({{base.x + crater * side, base.y + height - 0.2f},
                                  {base.x + width * 0.08f * side, base.y + height * 0.65f},
                                  {base.x + width * 0.16f * side + 1.0f, base.y + height * 0.3f},
                                  {base.x + width * 0.2f * side, base.y + height * 0.05f}});
        // The wide, half transparent stroke must come first, as the bright core is laid over it.
        // For a height of 30 they are 1.2 and 0.45 wide.
        s.art.add(kit::stroke(flow, height * 0.04f, lava.withAlpha(0.45f)));
        s.art.add(kit::stroke(flow, height * 0.015f, tint(lava, 0.4f)));
    }
    // Smoke rising from the crater.
    for (int i = 0; i < 5; ++i) {
        // Runs from 0 to exactly 1 over the five puffs. With the cone of 70 by 30, they climb from
        // 3 to 18 units above the rim, grow from a radius of 7.6 to 17.6 and fade from 0.55 to
        // 0.23 in alpha.
        float t = float(i) / 4.0f;
        s.art.add(flat(circle({base.x + t * width * 0.12f + std::sin(t * 4.0f) * 1.5f,
                               base.y + height + 3 + t * height * 0.5f},
                              crater * (1.2f + t * 1.6f), 18),
                       mixRgb(rockColor, s.pal.skyTop, 0.3f).withAlpha(0.55f - 0.08f * float(i))));
    }
}

/// Glowing cracks in a dark mass: a wide soft glow and a bright core.
void lavaCrack(Sheet& s, Vec2 from, float length, Color lava) {
    Points crack{from};
    Vec2 p = from;
    for (int i = 0; i < 4; ++i) {
        // Each of the four steps goes down a quarter of the length, so the crack ends exactly
        // `length` below its start. Sideways a step moves at most a quarter as well: for a length
        // of 3.5 that is 0.875 either way.
        p = {p.x + s.rnd.range(-0.25f, 0.25f) * length, p.y - length * 0.25f};
        crack.push_back(p);
    }
    s.art.add(kit::stroke(crack, length * 0.12f, lava.withAlpha(0.3f)));
    s.art.add(kit::stroke(crack, length * 0.04f, tint(lava, 0.35f)));
}

} // namespace

// Trees and plants are placed by heightAt() on the layer's line. Whether they come before or after
// ground() decides if the ground hides their foot or they stand in front of it, and layer 2 uses
// both.
void swamp(Sheet& s) {
    const StagePalette& p = s.pal;
    const float w = s.width;
    switch (s.layer) {
    case 0: {
        sky(s, p.skyTop, p.skyHorizon);
        // Appears on sheet 1 alone. The half transparent clouds are added after it, so one that
        // drifts across veils it.
        if (s.index == 1) sun(s, {40, 34}, 4.5f, Color::hex(0xf4f6e0), Color::hex(0xdfeede));
        for (float x : s.spread(3, 30))
            cloud(s, {x, s.rnd.range(14, 26)}, s.rnd.range(14, 22),
                  mixRgb(p.skyHorizon, Color::hex(0xffffff), 0.3f).withAlpha(0.7f));
        Points far =
            horizon(w, 11, {{3, 2, 0}}, {{2.1f, 7, jitter(s)}, {5.7f, 1.5f, jitter(s)}}, 160);
        ground(s, far, p.layer[0], mixRgb(p.layer[0], p.skyHorizon, 0.3f), 12);
        break;
    }
    case 1: {
        Points hills = horizon(w, 4, {{2, 1.5f, 0.3f}}, {{1.6f, 3, jitter(s)}}, 140);
        for (float x : s.spread(6, 10))
            deadTree(s, {x, heightAt(hills, x) - 0.5f}, s.rnd.range(7, 11),
                     shade(p.layer[1], 0.12f, kWorldShade));
        ground(s, hills, p.layer[1], shade(p.layer[1], 0.1f, kWorldShade), 10);
        break;
    }
    case 2: {
        Points bank = horizon(w, 2, {{4, 0.8f, 0}}, {{2.4f, 1.4f, jitter(s)}}, 120);
        // The feet are 0.5 below the bank line and get covered by the fill that follows.
        for (float x : s.spread(4, 8))
            deadTree(s, {x, heightAt(bank, x) - 0.5f}, s.rnd.range(10, 14),
                     shade(p.layer[2], 0.2f, kWorldShade));
        ground(s, bank, p.layer[2], shade(p.layer[2], 0.12f, kWorldShade), 6);
        // Still water catching the light.
        for (float x : s.spread(5, 4))
            s.art.add(
                flat(ellipse({x, heightAt(bank, x) - 1.2f}, s.rnd.range(2.5f, 4.5f), 0.25f, 14),
                     tint(p.layer[2], 0.3f).withAlpha(0.6f)));
        // Reeds come after the ground and the water, so they stand in front of both, with their
        // foot only 0.1 below the bank line.
        for (float x : s.spread(5, 5))
            reeds(s, {x, heightAt(bank, x) - 0.1f}, s.rnd.range(3, 4.5f),
                  shade(p.layer[2], 0.05f, kWorldShade), Color::hex(0x7a5a3a));
        break;
    }
    default: {
        Points m = moundLine(s, -1.6f, 0.6f);
        int k = 0;
        for (float x : s.spread(3, 7, 0.25f)) {
            float y = heightAt(m, x) - 0.2f;
            // The first and third positions get a dead tree with reeds, the second a bush with two
            // mushrooms of different height beside it. All of it precedes ground(), which covers
            // the roots.
            if (k++ % 2 == 0) {
                deadTree(s, {x, y}, s.rnd.range(9, 12), Color::hex(0x4a4a36));
                reeds(s, {x + 2.6f, heightAt(m, x + 2.6f)}, 4.2f, p.layerDetail[3],
                      Color::hex(0x7a4a2a));
            } else {
                bush(s, {x, y}, s.rnd.range(4.5f, 6), p.layerDetail[3],
                     tint(p.layerDetail[3], 0.4f));
                mushroom(s, {x - 2.2f, heightAt(m, x - 2.2f) - 0.1f}, 1.8f, p.accent2,
                         Color::hex(0xe8e0c8));
                mushroom(s, {x - 1.2f, heightAt(m, x - 1.2f) - 0.1f}, 1.1f, p.accent2,
                         Color::hex(0xe8e0c8));
            }
        }
        ground(s, m, p.layer[3], shade(p.layer[3], 0.25f, kWorldShade), 4.0f);
        break;
    }
    }
}

// Closes the picture from both sides: layers 0 and 1 hang a ceiling above and raise a floor below,
// leaving an open band between. The two nearer layers have a floor only, so the ceiling stays
// visible behind them.
void cave(Sheet& s) {
    const StagePalette& p = s.pal;
    const float w = s.width;
    switch (s.layer) {
    case 0: {
        sky(s, p.skyTop, p.skyHorizon);
        ceiling(s, 42, {{2, 3, 0}}, {{3.1f, 6, jitter(s)}}, mixRgb(p.layer[0], p.skyTop, 0.45f), 6,
                14);
        Points far = horizon(w, 10, {{3, 3, 0.2f, true}}, {{5.3f, 10, jitter(s), true}}, 180);
        ground(s, far, p.layer[0], mixRgb(p.layer[0], p.skyHorizon, 0.3f), 14);
        // Faint crystal glints far away.
        for (float x : s.spread(7, 10)) {
            // These points lie 2 to 7 units up, mostly within the mass of the range, so they must
            // be added after ground() to be seen. The faint halo goes under the star.
            Vec2 at{x, s.rnd.range(2, 7)};
            s.art.add(flat(circle(at, 1.6f, 12), p.accent.withAlpha(0.12f)));
            s.art.add(flat(star(at, 0.6f, 0.2f, 4), tint(p.accent, 0.5f).withAlpha(0.7f)));
        }
        break;
    }
    case 1: {
        ceiling(s, 26, {{3, 1.5f, 0}}, {{2.3f, 3, jitter(s)}}, shade(p.layer[1], 0.2f, kWorldShade),
                7, 9);
        Points rocks = horizon(w, 4, {{3, 2, 0, true}}, {{4.4f, 3, jitter(s), true}}, 160);
        // Ceiling and floor must not grow into each other. Where the waves are at zero, a hanging
        // spike ends no lower than 17.6 (26 + 0.6 - 9) and a standing one no higher than 14.5 (4 -
        // 0.5 + 11).
        for (float x : s.spread(5, 8))
            spike(s, {x, heightAt(rocks, x) - 0.5f}, s.rnd.range(6, 11), s.rnd.range(2.5f, 4),
                  p.layer[1], false);
        ground(s, rocks, p.layer[1], shade(p.layer[1], 0.15f, kWorldShade), 10);
        break;
    }
    case 2: {
        Points floorLine = horizon(w, 2, {{4, 1, 0}}, {{2.6f, 1.8f, jitter(s)}}, 120);
        for (float x : s.spread(4, 7))
            spike(s, {x, heightAt(floorLine, x) - 0.5f}, s.rnd.range(8, 12),
                  s.rnd.range(2.5f, 3.5f), shade(p.layer[2], 0.1f, kWorldShade), false);
        int k = 0;
        for (float x : s.spread(5, 5)) {
            // Colours alternate, starting with accent2: over five places it comes three times and
            // accent twice. The two crystals at a place share the colour and lean apart.
            Color c = k++ % 2 ? p.accent : p.accent2;
            float y = heightAt(floorLine, x) - 0.2f;
            crystal(s, {x, y}, s.rnd.range(3, 5), -0.6f, mixRgb(c, p.layer[2], 0.45f));
            crystal(s, {x + 1.3f, y}, s.rnd.range(2, 3), 0.7f, mixRgb(c, p.layer[2], 0.45f));
        }
        ground(s, floorLine, p.layer[2], shade(p.layer[2], 0.2f, kWorldShade), 6);
        break;
    }
    default: {
        Points m = moundLine(s, -1.6f, 0.7f);
        int k = 0;
        for (float x : s.spread(3, 7, 0.25f)) {
            float y = heightAt(m, x) - 0.2f;
            // Reads k before the test below raises it, so colour and shape stay paired: accent2
            // with the rock, accent with the spike. Raising k here instead would swap the
            // branches.
            Color c = mixRgb(k % 2 ? p.accent : p.accent2, p.layer[3], 0.4f);
            if (k++ % 2 == 0) {
                rock(s, {x, y}, s.rnd.range(5, 7), s.rnd.range(3, 4.5f), p.layerDetail[3]);
                crystal(s, {x + 2.8f, heightAt(m, x + 2.8f) - 0.2f}, 3.0f, 0.6f, c);
                crystal(s, {x + 1.8f, heightAt(m, x + 1.8f) - 0.2f}, 1.8f, -0.4f, c);
            } else {
                spike(s, {x, y}, s.rnd.range(7, 9), 3, p.layerDetail[3], false);
                crystal(s, {x - 2.2f, heightAt(m, x - 2.2f) - 0.2f}, 2.4f, -0.6f, c);
                crystal(s, {x + 2.0f, heightAt(m, x + 2.0f) - 0.2f}, 1.6f, 0.4f, c);
            }
        }
        ground(s, m, p.layer[3], shade(p.layer[3], 0.25f, kWorldShade), 4.0f);
        break;
    }
    }
}

// Lava marks that lie on the ground or on a rock are added after the thing they glow on, while
// spikes and rocks that grow out of the ground go in before it.
void volcano(Sheet& s) {
    const StagePalette& p = s.pal;
    const float w = s.width;
    switch (s.layer) {
    case 0: {
        sky(s, p.skyTop, p.skyHorizon);
        // Sparks between 20 and 60 units up, added before the range and the cone, so both can
        // cover them.
        for (float x : s.spread(10, 10))
            s.art.add(flat(circle({x, s.rnd.range(20, 60)}, s.rnd.range(0.25f, 0.5f), 6),
                           p.accent2.withAlpha(0.6f)));
        Points far = horizon(w, 9, {{2, 2, 0.2f, true}}, {{4.2f, 8, jitter(s), true}}, 160);
        ground(s, far, p.layer[0], shade(p.layer[0], 0.1f, kWorldShade), 14);
        // Sheet 0 has its cone left of the middle and other sheets have it to the right, so the
        // cones do not follow at even distances.
        float vx = s.index == 0 ? -30.0f : 50.0f;
        // Added after ground(), so the cone stands in front of the range. Its base at 4 puts the
        // foot at y = 2.
        volcanoCone(s, {vx, 4}, 70, 30, mixRgb(p.layer[0], p.layer[1], 0.5f), p.accent);
        break;
    }
    case 1: {
        Points range = horizon(w, 5, {{3, 2.5f, 0, true}}, {{2.3f, 5, jitter(s), true}}, 160);
        ground(s, range, p.layer[1], shade(p.layer[1], 0.2f, kWorldShade), 10);
        break;
    }
    case 2: {
        Points floorLine = horizon(w, 2, {{4, 1, 0}}, {{2.6f, 1.6f, jitter(s)}}, 120);
        for (float x : s.spread(4, 7)) {
            float y = heightAt(floorLine, x) - 0.5f;
            spike(s, {x, y}, s.rnd.range(9, 13), s.rnd.range(2.5f, 3.5f), p.layer[2], false);
        }
        ground(s, floorLine, p.layer[2], shade(p.layer[2], 0.2f, kWorldShade), 6);
        // The pools lie 1.0 below the floor line and are only 0.3 high to each side, inside the
        // ground's fill, so they have to come after it.
        for (float x : s.spread(5, 5))
            s.art.add(
                flat(ellipse({x, heightAt(floorLine, x) - 1.0f}, s.rnd.range(2, 3.5f), 0.3f, 14),
                     p.layerDetail[2].withAlpha(0.8f)));
        break;
    }
    default: {
        Points m = moundLine(s, -1.6f, 0.6f);
        int k = 0;
        for (float x : s.spread(3, 7, 0.25f)) {
            float y = heightAt(m, x) - 0.2f;
            if (k++ % 2 == 0) {
                rock(s, {x, y}, s.rnd.range(6, 8), s.rnd.range(3.5f, 5), Color::hex(0x3a2224));
                // The crack starts 3.5 above the rock's foot, which is the height of the lowest
                // rock drawn here, and with a length of 3.5 it ends at the foot. Changing the
                // rock's range means changing this start.
                lavaCrack(s, {x - 0.5f, y + 3.5f}, 3.5f, p.layerDetail[3]);
                torch(s, {x + 3.6f, heightAt(m, x + 3.6f) - 0.1f}, 3.2f, Color::hex(0x4a3a3a),
                      p.accent);
            } else {
                spike(s, {x, y}, s.rnd.range(7, 9), 3, Color::hex(0x2e1a1c), false);
                rock(s, {x + 2.6f, heightAt(m, x + 2.6f) - 0.2f}, 3, 2, Color::hex(0x44282a));
                lavaCrack(s, {x, y + 4}, 3, p.layerDetail[3]);
            }
        }
        // Crest and base have the same colour, so this mound is flat in tone and the fade distance
        // has no visible effect.
        ground(s, m, p.layer[3], p.layer[3], 4.0f);
        break;
    }
    }
}

// An interior, so the floors of layers 0 to 2 are horizons with empty wave lists, straight lines
// at the given level. Only the near layer uses a curved mound.
void catsle(Sheet& s) {
    const StagePalette& p = s.pal;
    const float w = s.width;
    switch (s.layer) {
    case 0: {
        sky(s, p.skyTop, p.skyHorizon);
        // The far wall: courses of stone, tall windows of moonlight.
        for (float y = 4; y < 60; y += 3.2f)
            s.art.add(flat(rect({s.left(), y}, {s.right(), y + 0.25f}),
                           shade(p.skyHorizon, 0.15f, kWorldShade).withAlpha(0.35f)));
        // A jitter of 0 keeps the windows in an even row. They are added after the stone courses
        // and so interrupt them.
        for (float x : s.spread(6, 0, 0.0f))
            archWindow(s, {x, 19}, 7, 20, mixRgb(p.layer[0], p.skyTop, 0.4f), Color::hex(0xbcd0f0));
        Points floorLine = horizon(w, 2, {}, {}, 8);
        ground(s, floorLine, p.layer[0], shade(p.layer[0], 0.1f, kWorldShade), 4);
        break;
    }
    case 1: {
        // A colonnade: columns carrying round arches.
        const int n = 4;
        float step = w / float(n);
        Color c = p.layer[1];
        // Traces the wall above the arches as one outline: down the left side to 22, along the
        // arches from left to right, then up the right side. The points must be appended in this
        // order or the shape crosses itself.
        Points vault{{s.left(), 60}, {s.left(), 22}};
        for (int i = 0; i < n; ++i) {
            float x0 = s.left() + step * float(i);
            // Goes from 180 to 0 degrees, thus from left to right over the top, which reaches 29.
            // Taking 1.2 off the radius leaves 2.4 between neighbouring arches, the width of a
            // column; the columns' height of 22 matches the arches' foot. Keep these numbers in
            // step.
            Points a = arc({x0 + step * 0.5f, 22}, step * 0.5f - 1.2f, 7, 180, 0, 12);
            vault.insert(vault.end(), a.begin(), a.end());
        }
        vault.push_back({s.right(), 22});
        vault.push_back({s.right(), 60});
        s.art.add(kit::vertical(vault, shade(c, 0.2f, kWorldShade), c));
        for (int i = 0; i <= n; ++i) {
            float x = s.left() + step * float(i);
            if (i == 0 || i == n) x += (i == 0 ? 1.2f : -1.2f); // whole columns at both ends
            column(s, {x, 0}, 2.4f, 22, c);
        }
        Points floorLine = horizon(w, 0.5f, {}, {}, 8);
        ground(s, floorLine, shade(c, 0.1f, kWorldShade), shade(c, 0.2f, kWorldShade), 4);
        break;
    }
    case 2: {
        // The banner hangs from 18 down to 10 and is added after its column, so it lies in front.
        // The floor comes last, and its line at 0.5 covers the column's foot at 0.
        for (float x : s.spread(3, 9, 0.15f)) {
            column(s, {x, 0}, 3.2f, 30, p.layer[2]);
            banner(s, {x, 18}, 3.6f, 8, p.layerDetail[2], p.layerDetail[3]);
            torch(s, {x + 4.2f, 8}, 2.6f, Color::hex(0x5a5060), Color::hex(0xffa23a));
        }
        Points floorLine = horizon(w, 0.5f, {}, {}, 8);
        ground(s, floorLine, p.layer[2], shade(p.layer[2], 0.15f, kWorldShade), 4);
        break;
    }
    default: {
        Points m = moundLine(s, -1.6f, 0.5f);
        int k = 0;
        for (float x : s.spread(2, 10, 0.2f)) {
            float y = heightAt(m, x) - 0.3f;
            column(s, {x, y}, 3.4f, 20, p.layer[3]);
            // The banner hangs from 15 to 10 above the column's foot. The first of the two takes
            // the fixed blue as its base colour, the second the stage's accent.
            banner(s, {x, y + 15}, 2.8f, 5,
                   mixRgb(k++ % 2 ? p.accent : Color::hex(0x3a5ad0), p.layer[3], 0.3f),
                   mixRgb(p.accent2, p.layer[3], 0.25f));
            torch(s, {x - 3.6f, heightAt(m, x - 3.6f) + 2.5f}, 2.4f, Color::hex(0x5a5060),
                  Color::hex(0xffa23a));
        }
        ground(s, m, p.layer[3], shade(p.layer[3], 0.2f, kWorldShade), 4.0f);
        break;
    }
    }
}

} // namespace content::art::world::bg
