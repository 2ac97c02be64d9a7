// Headgear: for most characters the one feature that names them in silhouette. Drawn in the hat
// bone's frame: its origin sits near the top of the head, the head's centre is 0.43 below it,
// the hair's crown reaches about 0.12 above it, and nothing may rise past 0.4.
#include "content/art/ArtKit.h"
#include "content/art/characters/FigureParts.h"
#include "content/art/characters/RigGeometry.h"

#include <cmath>

namespace content::art {

using namespace kit;

namespace {

// Almost transparent, so the face stays visible through the space helmet's globe.
constexpr Color kGlass = Color::hex(0xd8f8ff, 0.14f);
constexpr Color kWhite = Color::hex(0xfdfbff);
constexpr Color kLamp = Color::hex(0xfff4a8);

// The head in this frame.
constexpr Vec2 kC{0, -0.43f};

// Draws a bow around the knot at `at`: loops first, then the two tails, then the knot, which
// covers the point where they all meet. `s` scales the bow, apart from the small offsets where the
// tails join the knot.
void ribbon(eng::VectorArt& a, Color c, Vec2 at, float s) {
    // `dir` mirrors the loop: -1 gives the left one and 1 the right. Both start and end at the
    // knot.
    auto loop = [&](float dir) {
        a.add(paint(Path({at.x, at.y})
                        .cubic({at.x + dir * 0.1f * s, at.y + 0.28f * s},
                               {at.x + dir * 0.36f * s, at.y + 0.2f * s},
                               {at.x + dir * 0.32f * s, at.y - 0.02f * s})
                        .quad({at.x + dir * 0.2f * s, at.y - 0.12f * s}, {at.x, at.y})
                        .done(),
                    c, kLine, 0.22f, kCharacterShade));
    };
    loop(-1);
    loop(1);
    // Tails under the knot.
    a.add(paint(Path({at.x - 0.03f, at.y})
                    .to({at.x - 0.12f * s, at.y - 0.3f * s})
                    .to({at.x - 0.02f * s, at.y - 0.24f * s})
                    .to({at.x + 0.04f, at.y})
                    .done(),
                shade(c, 0.1f, kCharacterShade), kLine, 0.22f, kCharacterShade));
    // Added after the first tail, so it lies on top where the two cross near the knot.
    a.add(paint(Path({at.x + 0.02f, at.y})
                    .to({at.x + 0.2f * s, at.y - 0.27f * s})
                    .to({at.x + 0.08f * s, at.y - 0.28f * s})
                    .to({at.x - 0.02f, at.y})
                    .done(),
                shade(c, 0.1f, kCharacterShade), kLine, 0.22f, kCharacterShade));
    a.add(
        paint(ellipse(at, 0.07f * s, 0.08f * s, 14), tint(c, 0.2f), kLine, 0.22f, kCharacterShade));
}

// Places five petals around a centre. Petals sit at 0.55 r with radius 0.5 r, so the flower
// reaches 1.05 r, slightly more than the `r` passed in.
void flower(eng::VectorArt& a, Vec2 c, float r, Color petal, Color middle) {
    for (int i = 0; i < 5; ++i) {
        // Starts at 90 degrees, so one petal points straight up and the others follow every 72
        // degrees.
        float ang = (90.0f + 72.0f * float(i)) * eng::kDegToRad;
        Vec2 pc{c.x + std::cos(ang) * r * 0.55f, c.y + std::sin(ang) * r * 0.55f};
        a.add(paint(circle(pc, r * 0.5f, 12), petal, kThin, 0.15f, kCharacterShade));
    }
    // The petals stop 0.05 r short of the centre, and this disc, added last, hides the gap.
    a.add(paint(circle(c, r * 0.35f, 12), middle, kThin, 0.1f, kCharacterShade));
}

// A hood's cap over the head, open at the face: from the chin on the far side, over the top,
// down to the brow and the temple in front.
Points hoodCap(float grow, float browY) {
    // `grow` widens both radii of the dome and `browY` sets the height of the opening. The result
    // is 25 arc points followed by 5 points of the opening. reaperHood inserts into this list by
    // index, so the number and order of the points matter to it.
    Points p;
    for (int i = 0; i <= 24; ++i) {
        // Sweeps 235 degrees, from -60 low on the far side to 175 in front. With no growth the arc
        // starts near (0.33, -0.86), tops out at y 0.13 and ends near (-0.54, -0.35).
        float a = (-60.0f + 235.0f * float(i) / 24.0f) * eng::kDegToRad;
        p.push_back({kC.x + 0.04f + std::cos(a) * (0.58f + grow),
                     kC.y + 0.03f + std::sin(a) * (0.53f + grow)});
    }
    // The opening, from the forehead back along the face to the jaw.
    p.push_back({-0.45f, browY});
    p.push_back({-0.1f, browY + 0.04f});
    p.push_back({0.22f, browY - 0.05f});
    p.push_back({0.34f, -0.45f});
    p.push_back({0.3f, -0.78f});
    return p;
}

// Fills the None row, so drawHeadgear can call through the table without a special case. The hat
// drawing then has a name but no shapes.
void bareHead(const Palette& /*p*/, eng::VectorArt& /*a*/, Color /*hat*/) {}

// Takes its colour from the accent and leaves the hat colour unused.
void ribbonBow(const Palette& p, eng::VectorArt& a, Color /*hat*/) {
    ribbon(a, p.accent, {0.26f, 0.02f}, 1.0f);
}

// Layers the cone, brim, band and stars in that order. The cone's upper edge has a control point
// at y 0.42, above the limit of 0.4, but the curve itself peaks at about 0.36.
void wizardHat(const Palette& p, eng::VectorArt& a, Color hat) {
    a.add(paint(Path({-0.42f, 0.0f})
                    .quad({-0.25f, 0.2f}, {-0.05f, 0.3f})
                    .quad({0.2f, 0.42f}, {0.55f, 0.3f})
                    .quad({0.3f, 0.25f}, {0.26f, 0.12f})
                    .quad({0.3f, 0.0f}, {0.4f, -0.04f})
                    .done(),
                hat, kLine, 0.22f, kCharacterShade));
    // The brim spans y -0.12 to 0.08 and is added after the cone, so it hides the cone's open
    // lower edge at 0 to -0.04.
    a.add(paint(ellipse({0.0f, -0.02f}, 0.62f, 0.1f, 28), shade(hat, 0.1f, kCharacterShade), kLine,
                0.22f, kCharacterShade));
    // Has to come after the brim, because its lower edge dips into the area the brim covers.
    a.add(paint(Path({-0.38f, 0.02f})
                    .quad({0, 0.1f}, {0.38f, 0.02f})
                    .to({0.36f, 0.08f})
                    .quad({0, 0.17f}, {-0.35f, 0.09f})
                    .done(),
                p.accent, kThin, 0.1f, kCharacterShade));
    a.add(paint(star({-0.08f, 0.21f}, 0.1f, 0.045f), p.accent2, kThin, 0.1f, kCharacterShade));
    // Shares its centre with the tip of the cone at (0.55, 0.3), so the two must be moved
    // together.
    a.add(paint(star({0.55f, 0.3f}, 0.07f, 0.03f), p.accent2, kThin, 0.1f, kCharacterShade));
}

// Crown, band, then brim: the brim comes last and covers the base of the crown and the bottom of
// the band. Crown and brim are both centred near x 0.1, a little behind the middle of the head.
void cowboyHat(const Palette& p, eng::VectorArt& a, Color hat) {
    a.add(paint(Path({-0.1f, 0.0f})
                    .quad({-0.14f, 0.3f}, {0.02f, 0.3f})
                    .quad({0.12f, 0.22f}, {0.2f, 0.3f})
                    .quad({0.36f, 0.3f}, {0.34f, 0.0f})
                    .done(),
                hat, kLine, 0.22f, kCharacterShade));
    a.add(paint(roundedRect({-0.13f, 0.02f}, {0.35f, 0.1f}, 0.02f), p.accent, kThin, 0.1f,
                kCharacterShade));
    // One closed strip: the first two curves trace the lower edge from front to back, the other
    // two return along the upper edge. The ends turn up, to y 0.12 in front and 0.16 behind.
    a.add(paint(Path({-0.8f, 0.12f})
                    .quad({-0.6f, -0.04f}, {0.1f, -0.04f})
                    .quad({0.7f, -0.05f}, {0.78f, 0.16f})
                    .quad({0.7f, 0.06f}, {0.1f, 0.04f})
                    .quad({-0.6f, 0.04f}, {-0.8f, 0.12f})
                    .done(),
                hat, kLine, 0.15f, kCharacterShade));
}

void turban(const Palette& p, eng::VectorArt& a, Color hat) {
    a.add(paint(Path({-0.55f, -0.12f})
                    .cubic({-0.6f, 0.35f}, {0.6f, 0.45f}, {0.62f, -0.15f})
                    .quad({0.05f, -0.05f}, {-0.55f, -0.12f})
                    .done(),
                hat, kLine, 0.22f, kCharacterShade));
    // Draws the same fold twice, the second 0.1 higher. Their middles reach y 0.1 and 0.2, which
    // keeps both inside the dome, whose top is at about 0.27.
    for (float t : {0.0f, 0.1f})
        a.add(stroke(Path({-0.5f, -0.02f + t}).quad({0.0f, 0.22f + t}, {0.55f, -0.02f + t}).done(),
                     kThin, shade(hat, 0.35f, kCharacterShade)));
    a.add(
        paint(Path({-0.4f, 0.02f}).to({-0.3f, 0.14f}).to({-0.2f, 0.02f}).to({-0.3f, -0.1f}).done(),
              p.accent2, kThin, 0.1f, kCharacterShade));
    // A feather standing up behind the gem.
    a.add(paint(Path({-0.28f, 0.12f})
                    .quad({-0.45f, 0.32f}, {-0.28f, 0.4f})
                    .quad({-0.15f, 0.3f}, {-0.28f, 0.12f})
                    .done(),
                p.accent, kThin, 0.15f, kCharacterShade));
}

// Starts from the shared hood outline and adds the visor band, a seam, a shine and the plume. The
// plume's control points are at y 0.45, yet its curve peaks at about 0.35, within the limit for
// headgear.
void knightHelm(const Palette& p, eng::VectorArt& a, Color hat) {
    a.add(paint(hoodCap(0.03f, -0.28f), hat, kLine, 0.2f, kCharacterShade));
    // Lies across the brow edge of the opening, which hoodCap was asked to put at -0.28. If that
    // height changes, this band has to move with it.
    a.add(paint(roundedRect({-0.5f, -0.34f}, {0.25f, -0.25f}, 0.03f), p.accent2, kThin, 0.1f,
                kCharacterShade));
    a.add(stroke(Path({0.0f, 0.12f}).quad({0.3f, 0.02f}, {0.4f, -0.3f}).done(), kThin,
                 shade(hat, 0.35f, kCharacterShade)));
    // A flat shape with no outline, so that it reads as a reflection and not as another plate.
    a.add(flat(Path({-0.3f, 0.0f})
                   .quad({-0.2f, 0.1f}, {0.0f, 0.1f})
                   .to({0.0f, 0.05f})
                   .quad({-0.2f, 0.05f}, {-0.3f, 0.0f})
                   .done(),
               tint(hat, 0.7f)));
    // The plume: tall and red, sweeping back.
    a.add(paint(Path({-0.05f, 0.08f})
                    .cubic({-0.05f, 0.45f}, {0.5f, 0.45f}, {0.72f, 0.05f})
                    .quad({0.5f, 0.22f}, {0.35f, 0.2f})
                    .quad({0.2f, 0.2f}, {0.08f, 0.08f})
                    .done(),
                p.accent, kLine, 0.25f, kCharacterShade));
}

// Draws a scalloped fan towards the back of the head, with two beads in front of it. The shell
// takes the hat colour and the beads take the accent.
void shellClip(const Palette& p, eng::VectorArt& a, Color hat) {
    Vec2 c{0.32f, -0.02f};
    Points shell;
    for (int i = 0; i <= 10; ++i) {
        // Eleven points from 20 to 160 degrees, 14 degrees apart. Even ones lie at 0.23 and odd
        // ones at 0.2, so the edge has six bumps and begins and ends on one.
        float ang = (20.0f + 140.0f * float(i) / 10.0f) * eng::kDegToRad;
        float r = i % 2 ? 0.2f : 0.23f;
        shell.push_back({c.x + std::cos(ang) * r, c.y + std::sin(ang) * r});
    }
    // Closes the fan at a point just below its centre, which forms the hinge.
    shell.push_back({c.x, c.y - 0.04f});
    a.add(paint(shell, hat, kLine, 0.2f, kCharacterShade));
    // The ribs stop at 0.17, short of the 0.2 notches, so they stay inside the shell.
    for (float ang : {50.0f, 90.0f, 130.0f}) {
        float r = ang * eng::kDegToRad;
        a.add(stroke({{c.x, c.y - 0.02f}, {c.x + std::cos(r) * 0.17f, c.y + std::sin(r) * 0.17f}},
                     kThin * 0.8f, shade(hat, 0.35f, kCharacterShade)));
    }
    a.add(paint(circle({-0.05f, 0.06f}, 0.05f, 12), p.accent, kThin, 0.1f, kCharacterShade));
    a.add(paint(circle({0.06f, 0.1f}, 0.04f, 12), p.accent, kThin, 0.1f, kCharacterShade));
}

// Layers the hood, the mask, the headband with its plate, then the loose ends. The opening left
// between the brow edge and the mask is what shows the eyes, so the heights of the two have to be
// changed together.
void ninjaHood(const Palette& p, eng::VectorArt& a, Color hat) {
    a.add(paint(hoodCap(0.02f, -0.3f), hat, kLine, 0.2f, kCharacterShade));
    // The mask over the mouth and chin, below the eyes.
    a.add(paint(Path({-0.6f, -0.62f})
                    .quad({-0.5f, -0.66f}, {-0.1f, -0.64f})
                    .to({0.36f, -0.58f})
                    .quad({0.4f, -0.85f}, {0.1f, -0.93f})
                    .quad({-0.35f, -0.95f}, {-0.6f, -0.72f})
                    .done(),
                hat, kLine, 0.2f, kCharacterShade));
    // Covers the hood's brow edge at -0.3 and extends to both sides of the head, where the loose
    // ends are attached at x 0.5.
    a.add(paint(Path({-0.56f, -0.3f})
                    .quad({0.0f, -0.25f}, {0.5f, -0.3f})
                    .to({0.5f, -0.2f})
                    .quad({0.0f, -0.14f}, {-0.54f, -0.2f})
                    .done(),
                p.accent, kThin, 0.15f, kCharacterShade));
    // Taller than the band by 0.01 above and below at its nominal edges of -0.3 and -0.2, so that
    // the plate looks fastened over it.
    a.add(paint(roundedRect({-0.35f, -0.31f}, {-0.2f, -0.19f}, 0.02f), p.accent2, kThin, 0.1f,
                kCharacterShade));
    // Headband tails, flying back.
    a.add(paint(Path({0.5f, -0.24f})
                    .quad({0.75f, -0.1f}, {0.95f, -0.2f})
                    .to({0.9f, -0.28f})
                    .quad({0.7f, -0.2f}, {0.5f, -0.3f})
                    .done(),
                p.accent, kThin, 0.15f, kCharacterShade));
    // The second end droops where the first flies level, and the darker shade separates them where
    // they overlap at the root.
    a.add(paint(Path({0.5f, -0.28f})
                    .quad({0.72f, -0.36f}, {0.88f, -0.5f})
                    .to({0.8f, -0.55f})
                    .quad({0.66f, -0.42f}, {0.48f, -0.32f})
                    .done(),
                shade(p.accent, 0.15f, kCharacterShade), kThin, 0.15f, kCharacterShade));
}

// The ears go in before the hood so that it covers their lower parts. The front ear's centre,
// (-0.38, 0.02), lies almost on the hood's outline, so about half of it shows; the back one sits
// deeper.
void bearHood(const Palette& p, eng::VectorArt& a, Color hat) {
    for (Vec2 e : {Vec2{-0.38f, 0.02f}, Vec2{0.3f, 0.08f}}) {
        a.add(paint(circle(e, 0.17f, 18), hat, kLine, 0.15f, kCharacterShade));
        // The inner ear is flat and shifted down by 0.01, which leaves a slightly thicker rim at
        // the top.
        a.add(flat(circle({e.x, e.y - 0.01f}, 0.09f, 14), p.accent));
    }
    a.add(paint(hoodCap(0.04f, -0.35f), hat, kLine, 0.2f, kCharacterShade));
    // The hood's soft rim around the face.
    a.add(stroke({{-0.5f, -0.33f}, {-0.1f, -0.29f}, {0.2f, -0.36f}, {0.32f, -0.55f}}, 0.05f,
                 tint(hat, 0.3f)));
}

// The tip bends far back: its control point is at y 0.43, but the curve peaks at about 0.38, just
// under the limit of 0.4. There is little room to raise it.
void witchHat(const Palette& p, eng::VectorArt& a, Color hat) {
    a.add(paint(Path({-0.3f, 0.02f})
                    .quad({-0.18f, 0.22f}, {0.0f, 0.32f})
                    .quad({0.25f, 0.43f}, {0.6f, 0.33f})
                    .quad({0.3f, 0.3f}, {0.28f, 0.18f})
                    .quad({0.3f, 0.06f}, {0.34f, 0.0f})
                    .done(),
                hat, kLine, 0.22f, kCharacterShade));
    a.add(paint(Path({-0.3f, 0.04f})
                    .quad({0.0f, 0.1f}, {0.34f, 0.04f})
                    .to({0.32f, 0.12f})
                    .quad({0.0f, 0.18f}, {-0.26f, 0.12f})
                    .done(),
                p.accent, kThin, 0.1f, kCharacterShade));
    // The buckle is taller than the band, reaching y 0.16 against the band's 0.12 at its ends.
    a.add(paint(roundedRect({-0.1f, 0.04f}, {0.02f, 0.16f}, 0.02f), p.accent2, kThin, 0.1f,
                kCharacterShade));
    // Added last, unlike the wizard hat's brim, so it overlaps the lower edges of the cone, band
    // and buckle.
    a.add(paint(Path({-0.85f, -0.06f})
                    .quad({-0.2f, -0.12f}, {0.72f, 0.02f})
                    .quad({0.3f, 0.1f}, {-0.1f, 0.06f})
                    .quad({-0.5f, 0.04f}, {-0.85f, -0.06f})
                    .done(),
                shade(hat, 0.08f, kCharacterShade), kLine, 0.15f, kCharacterShade));
}

void dragonHood(const Palette& p, eng::VectorArt& a, Color hat) {
    // Horns behind, spikes down the back, the hood with a toothy brim.
    a.add(paint(Path({0.05f, 0.08f})
                    .quad({0.25f, 0.3f}, {0.55f, 0.34f})
                    .quad({0.35f, 0.2f}, {0.22f, 0.02f})
                    .done(),
                p.accent, kLine, 0.2f, kCharacterShade));
    a.add(paint(Path({-0.3f, 0.04f})
                    .quad({-0.2f, 0.3f}, {0.02f, 0.36f})
                    .quad({-0.08f, 0.2f}, {-0.1f, 0.0f})
                    .done(),
                p.accent, kLine, 0.2f, kCharacterShade));
    // Added after the horns to cover their roots, and before the spikes and teeth, which lie on
    // top of it.
    a.add(paint(hoodCap(0.04f, -0.3f), hat, kLine, 0.2f, kCharacterShade));
    for (int i = 0; i < 3; ++i) {
        // Gives 25, -10 and -45 degrees, so the spikes run down the back of the hood from top to
        // bottom.
        float ang = (25.0f - 35.0f * float(i)) * eng::kDegToRad;
        // Uses the same centre as hoodCap with radii of 0.6 and 0.55. The hood's are 0.62 and 0.57
        // here, so the spikes are rooted just inside its edge and leave no gap. A change to the
        // hood's growth has to be matched here.
        Vec2 b{kC.x + 0.04f + std::cos(ang) * 0.6f, kC.y + 0.03f + std::sin(ang) * 0.55f};
        Vec2 out{std::cos(ang), std::sin(ang)};
        // `out` turned by a quarter turn, which runs along the edge of the hood. The spike is 0.14
        // wide along it and 0.16 tall along `out`; at -10 degrees the base is near (0.63, -0.50)
        // and the tip near (0.79, -0.52).
        Vec2 side{-out.y, out.x};
        a.add(paint({b + side * 0.07f, b + out * 0.16f, b - side * 0.07f}, p.accent, kThin, 0.1f,
                    kCharacterShade));
    }
    // Teeth 0.1 wide and 0.14 apart, which leaves gaps of 0.04. They start at -0.28, above the
    // front of the brim at -0.3, so their roots overlap the hood.
    for (float x : {-0.4f, -0.26f, -0.12f})
        a.add(paint({{x - 0.05f, -0.28f}, {x + 0.05f, -0.28f}, {x, -0.37f}}, kWhite, kThin, 0,
                    kCharacterShade));
    a.add(paint(circle({-0.18f, -0.08f}, 0.05f, 12), p.accent, kThin, 0, kCharacterShade));
}

void reaperHood(const Palette& p, eng::VectorArt& a, Color hat) {
    // Deep, its long point swept back and down like a tail: the reaper's outline.
    Points hood = hoodCap(0.06f, -0.28f);
    Points point = Path({0.5f, 0.05f})
                       .quad({0.75f, 0.12f}, {0.95f, -0.05f})
                       .quad({0.92f, 0.2f}, {0.3f, 0.2f})
                       .done();
    // Splices the point into the arc between its points 10 and 11, at about 38 and 48 degrees,
    // which is the upper back of the hood. The index depends on hoodCap's 24 steps: with another
    // step count the point would grow from a different place. It must happen before the paint
    // call, so that hood and point share one outline.
    hood.insert(hood.begin() + 11, point.begin(), point.end());
    a.add(paint(hood, hat, kLine, 0.25f, kCharacterShade));
    // Trims the opening from brow to jaw, running close to the edge that hoodCap lays out for a
    // brow height of -0.28.
    a.add(
        stroke({{-0.47f, -0.27f}, {-0.1f, -0.23f}, {0.22f, -0.32f}, {0.34f, -0.5f}, {0.3f, -0.8f}},
               0.06f, p.accent));
    // A light streak that follows the head's centre at radii smaller than the hood's, so it stays
    // on the cloth.
    a.add(stroke(arc(kC, 0.5f, 0.44f, 35, 120, 10), 0.04f, tint(hat, 0.3f)));
    a.add(paint(circle({0.28f, -0.84f}, 0.05f, 12), p.accent2, kThin, 0.1f, kCharacterShade));
}

// Layers the dome, ridge, brim, light beam and lamp. The beam goes forward, towards -x, the way
// the character looks.
void minerHelmet(const Palette& p, eng::VectorArt& a, Color hat) {
    a.add(paint(Path({-0.55f, -0.12f}).cubic({-0.6f, 0.32f}, {0.6f, 0.36f}, {0.6f, -0.12f}).done(),
                hat, kLine, 0.22f, kCharacterShade));
    a.add(stroke(Path({-0.02f, 0.2f}).quad({0.02f, 0.0f}, {0.0f, -0.1f}).done(), 0.05f,
                 shade(hat, 0.2f, kCharacterShade)));
    // Spans y -0.17 to -0.09 and so covers the dome's lower edge at -0.12 and the bottom of the
    // ridge.
    a.add(paint(roundedRect({-0.66f, -0.17f}, {0.66f, -0.09f}, 0.03f),
                shade(hat, 0.1f, kCharacterShade), kLine, 0.1f, kCharacterShade));
    // The lamp and its light.
    a.add(flat(Path({-0.5f, 0.02f}).to({-1.0f, 0.14f}).to({-1.0f, -0.16f}).done(),
               kLamp.withAlpha(0.35f)));
    // Added after the beam to hide its pointed end at (-0.5, 0.02).
    a.add(paint(roundedRect({-0.55f, -0.08f}, {-0.36f, 0.12f}, 0.04f), p.accent2, kLine, 0.1f,
                kCharacterShade));
    // Centred exactly where the beam begins, so moving the lamp means moving the beam, the housing
    // and this circle together.
    a.add(paint(circle({-0.5f, 0.02f}, 0.07f, 14), kLamp, kThin, 0, kCharacterShade));
}

// One body shape with a trim and a badge on top. The control point of the crown is at y 0.38, and
// the curve reaches about 0.34.
void tricorn(const Palette& p, eng::VectorArt& a, Color hat) {
    a.add(paint(Path({-0.7f, -0.02f})
                    .quad({-0.55f, 0.28f}, {-0.1f, 0.3f})
                    .quad({0.0f, 0.38f}, {0.2f, 0.3f})
                    .quad({0.6f, 0.3f}, {0.72f, 0.06f})
                    .quad({0.1f, -0.1f}, {-0.7f, -0.02f})
                    .done(),
                hat, kLine, 0.22f, kCharacterShade));
    // Follows the lower edge of the hat just inside it, so a change to that edge needs the same
    // change here.
    a.add(
        stroke(Path({-0.66f, 0.0f}).quad({0.0f, -0.05f}, {0.69f, 0.07f}).done(), 0.045f, p.accent));
    // A small white skull badge.
    a.add(paint(circle({-0.1f, 0.14f}, 0.07f, 14), kWhite, kThin, 0.1f, kCharacterShade));
    // The two eye holes lie 0.025 to either side of the badge's centre at x -0.1.
    a.add(flat(circle({-0.125f, 0.145f}, 0.018f, 8), kInk));
    a.add(flat(circle({-0.075f, 0.145f}, 0.018f, 8), kInk));
    a.add(paint(star({0.5f, 0.08f}, 0.06f, 0.025f), p.accent, kThin * 0.8f, 0, kCharacterShade));
}

// The antenna comes first, so that its foot lies behind the glass and it seems to rise from the
// globe. The ball on its end tops out at y 0.36, under the limit of 0.4.
void spaceHelmet(const Palette& p, eng::VectorArt& a, Color hat) {
    a.add(stroke({{0.15f, 0.05f}, {0.22f, 0.26f}}, 0.035f, shade(hat, 0.3f, kCharacterShade)));
    a.add(paint(circle({0.23f, 0.3f}, 0.06f, 12), p.accent2, kThin, 0.1f, kCharacterShade));
    // A globe around the centre of the head, spanning y -1.11 to 0.25. The fill is nearly clear,
    // and the outline in a shade of the accent is what makes it visible.
    a.add(outlined(circle(kC, 0.68f, 40), kGlass, shade(p.accent, 0.1f, kCharacterShade), 0.05f));
    // A gleam on the upper front of the globe, at radius 0.58 so that it stays inside the 0.68
    // edge.
    a.add(stroke(arc(kC, 0.58f, 0.58f, 100, 145, 8), 0.05f, kWhite.withAlpha(0.75f)));
    // The collar is added last and covers the lower part of the globe. Both its edges sag in the
    // middle, to about y -0.89 and -1.01.
    a.add(paint(Path({-0.55f, -0.78f})
                    .quad({0.0f, -1.0f}, {0.55f, -0.78f})
                    .to({0.5f, -0.92f})
                    .quad({0.0f, -1.1f}, {-0.5f, -0.92f})
                    .done(),
                hat, kLine, 0.2f, kCharacterShade));
}

// Lays a green stem over the head and sets four flowers on it. The hat colour is unused; the
// flowers take both accents.
void flowerCrown(const Palette& p, eng::VectorArt& a, Color /*hat*/) {
    a.add(stroke(arc(kC, 0.56f, 0.5f, 20, 160, 16), 0.05f, Color::hex(0x4f9a3a)));
    // The angles stay within the stem's range of 20 to 160 degrees, so no flower sits off its end.
    for (float ang : {30.0f, 75.0f, 115.0f, 155.0f}) {
        float r = ang * eng::kDegToRad;
        // Repeats the stem's radii of 0.56 and 0.5 so that the flowers lie on it. Change them in
        // both places.
        Vec2 c{kC.x + std::cos(r) * 0.56f, kC.y + std::sin(r) * 0.5f};
        // The leaf goes in before the flower, which then covers its inner end.
        a.add(paint(ellipse({c.x + 0.06f, c.y + 0.02f}, 0.07f, 0.035f, 10), Color::hex(0x6fc24a),
                    kThin, 0.1f, kCharacterShade));
        // Splits the colours by angle: the flowers at 115 and 155, towards the front, get the full
        // accent, while those at 30 and 75 get a lighter tint.
        flower(a, c, 0.13f, ang > 100 ? p.accent : tint(p.accent, 0.45f), p.accent2);
    }
}

// The band and its loose end both use the hat colour, and the palette is not needed.
void headband(const Palette& /*p*/, eng::VectorArt& a, Color hat) {
    a.add(paint(Path({-0.56f, -0.3f})
                    .quad({0.0f, -0.2f}, {0.54f, -0.3f})
                    .to({0.53f, -0.18f})
                    .quad({0.0f, -0.08f}, {-0.55f, -0.18f})
                    .done(),
                hat, kThin, 0.15f, kCharacterShade));
    // Starts at x 0.5, inside the end of the band at 0.54, so that the two join without a gap.
    a.add(paint(Path({0.5f, -0.22f})
                    .quad({0.7f, -0.05f}, {0.86f, -0.12f})
                    .to({0.8f, -0.22f})
                    .quad({0.66f, -0.16f}, {0.5f, -0.28f})
                    .done(),
                hat, kThin, 0.15f, kCharacterShade));
    a.add(paint(star({-0.28f, -0.2f}, 0.06f, 0.025f), kWhite, kThin * 0.7f, 0, kCharacterShade));
}

void shades(const Palette& /*p*/, eng::VectorArt& a, Color hat) {
    // The rig's eye points are in the head's frame, so the hat bone's position is subtracted to
    // bring them into this one. The glasses thus stay on the eyes if either rig value changes.
    Vec2 n = rig::kEyeNear - rig::kHat, f = rig::kEyeFar - rig::kHat;
    // One line serves as bridge and arm: it passes above both eye centres, then runs back to a
    // fixed point at the side of the head.
    a.add(stroke({{n.x - 0.12f, n.y + 0.06f}, {f.x + 0.12f, f.y + 0.06f}, {0.46f, -0.46f}}, 0.035f,
                 hat));
    // Added after the frame line, which runs at 0.06 above the eye and so disappears behind lenses
    // that reach 0.08.
    for (Vec2 c : {n, f})
        a.add(paint(roundedRect({c.x - 0.12f, c.y - 0.08f}, {c.x + 0.12f, c.y + 0.08f}, 0.05f), hat,
                    kThin, 0.0f, kCharacterShade));
    a.add(stroke({{n.x - 0.07f, n.y + 0.04f}, {n.x + 0.0f, n.y + 0.04f}}, 0.025f,
                 kWhite.withAlpha(0.8f)));
    a.add(stroke({{f.x - 0.06f, f.y + 0.04f}, {f.x + 0.01f, f.y + 0.04f}}, 0.025f,
                 kWhite.withAlpha(0.8f)));
}

// Draws the dome, a darker line just above its rim, then the goggles on their strap.
void armyHelmet(const Palette& p, eng::VectorArt& a, Color hat) {
    a.add(paint(Path({-0.6f, -0.16f})
                    .cubic({-0.62f, 0.3f}, {0.62f, 0.36f}, {0.63f, -0.18f})
                    .quad({0.0f, -0.08f}, {-0.6f, -0.16f})
                    .done(),
                hat, kLine, 0.22f, kCharacterShade));
    a.add(stroke(Path({-0.6f, -0.12f}).quad({0.0f, -0.04f}, {0.62f, -0.14f}).done(), 0.04f,
                 shade(hat, 0.3f, kCharacterShade)));
    // Goggles on the brow.
    a.add(paint(roundedRect({-0.5f, -0.06f}, {-0.08f, 0.04f}, 0.03f),
                shade(p.accent2, 0.3f, kCharacterShade), kThin, 0, kCharacterShade));
    // The lenses span x -0.485 to -0.095, just inside the strap's ends at -0.5 and -0.08. Each
    // glint is offset up and to the front, so both seem lit from the same side.
    for (float x : {-0.4f, -0.18f}) {
        a.add(paint(circle({x, 0.0f}, 0.085f, 16), p.accent, kThin, 0.1f, kCharacterShade));
        a.add(flat(circle({x - 0.025f, 0.025f}, 0.025f, 8), kWhite.withAlpha(0.8f)));
    }
}

// One painter per headgear, in the hat bone's frame. In the order of Headgear.
struct HeadgearPainter {
    // Labels the row for the check below; drawHeadgear selects by position and does not read it.
    Headgear kind;
    // `hat` is the colour for the main body. Painters that colour everything from the accents
    // ignore it, but they keep the parameter to fit the table.
    void (*draw)(const Palette& p, eng::VectorArt& a, Color hat);
};
constexpr HeadgearPainter kHeadgear[] = {
    {Headgear::None, bareHead},           {Headgear::Ribbon, ribbonBow},
    {Headgear::WizardHat, wizardHat},     {Headgear::CowboyHat, cowboyHat},
    {Headgear::Turban, turban},           {Headgear::KnightHelm, knightHelm},
    {Headgear::ShellClip, shellClip},     {Headgear::NinjaHood, ninjaHood},
    {Headgear::BearHood, bearHood},       {Headgear::WitchHat, witchHat},
    {Headgear::DragonHood, dragonHood},   {Headgear::ReaperHood, reaperHood},
    {Headgear::MinerHelmet, minerHelmet}, {Headgear::Tricorn, tricorn},
    {Headgear::SpaceHelmet, spaceHelmet}, {Headgear::FlowerCrown, flowerCrown},
    {Headgear::Headband, headband},       {Headgear::Shades, shades},
    {Headgear::ArmyHelmet, armyHelmet},
};
// ArmyHelmet has to remain the last value of Headgear, because the expected size is derived from
// it. New headgear needs its enum value and its row at the same position.
static_assert(oneEntryPerKind(kHeadgear, size_t(Headgear::ArmyHelmet) + 1));

} // namespace

// Sets the name on the existing slot and does not replace the drawing, unlike drawHead and
// drawHair. The painters append, so parts.hat has to be empty on entry; with a reused FigureParts
// the new hat would be added to the old one.
void drawHeadgear(const CharacterLook& look, FigureParts& parts) {
    eng::VectorArt& a = parts.hat;
    a.name = std::string(look.name) + "/hat";
    // Indexes the table with the enum value and no range check, so look.headgear must be a value
    // that has a row.
    kHeadgear[size_t(look.headgear)].draw(look.palette, a, look.palette.hat);
}

} // namespace content::art
