// Weapons, back pieces (capes, scarves, wings, tails, packs), belly pieces (a drum, a guitar) and
// the short flashes of attacks. Weapons are drawn upright in their own frame, the grip at the
// origin and the business end towards +y; the weapon bone's setup angle turns them into the hand.
// Guns have their top towards +x, so that they sit upright when aimed ahead.
#include "content/art/ArtKit.h"
#include "content/art/characters/FigureParts.h"
#include "content/art/characters/RigGeometry.h"

#include <cmath>

namespace content::art {

using namespace kit;

namespace {

// Materials that look the same on every character. Colours that vary by character come from the
// Palette.
constexpr Color kWood = Color::hex(0xa86b3c);
constexpr Color kLightWood = Color::hex(0xe0b07a);
constexpr Color kSteel = Color::hex(0xd4dce8);
constexpr Color kGunmetal = Color::hex(0x5b6472);
constexpr Color kGold = Color::hex(0xf2c14e);
constexpr Color kWhite = Color::hex(0xffffff);
constexpr Color kFlash = Color::hex(0xfff3a0);
constexpr Color kFlashCore = Color::hex(0xffffff);
constexpr Color kFlame = Color::hex(0xff8a1f);

// Angles of the weapon bone for the ways weapons are held.
constexpr float kHeldForward = 70; // melee weapons point ahead and a little up
// Half a turn sends the muzzle from +y to -y, the way the arm runs from shoulder to hand, and the
// gun's top from +x to -x. When the arm is raised to point ahead at -x, that top side ends up
// facing +y.
constexpr float kHeldAimed = 180;  // guns continue the arm
constexpr float kHeldUpright = 50; // poles stand upright in the carrying pose

// A round-ended bar along the y axis. `w` is half the width and also the corner radius, so a call
// with 0.04 gives a bar 0.08 wide. The rounding lies inside y0 to y1 and adds no length.
void rod(eng::VectorArt& a, float y0, float y1, float w, Color c) {
    a.add(paint(roundedRect({-w, y0}, {w, y1}, w), c, kLine, 0.15f, kCharacterShade));
}

// The white core has radius 0.32 r, less than the star's inner radius of 0.45 r, so it stays clear
// of the notches and leaves a yellow rim all round.
void starburst(eng::VectorArt& a, Vec2 c, float r) {
    a.add(outlined(star(c, r, r * 0.45f, 8, 11), kFlash, Color::hex(0xffb43a), 0.03f));
    a.add(flat(circle(c, r * 0.32f, 12), kFlashCore));
}

// Fakes a soft falloff with flat shapes. With ordinary blending, the middle, where both discs
// overlap, covers 1 - 0.75 * 0.55, about 0.59, against 0.25 in the outer ring. The thin white star
// goes on last to keep the centre bright.
void glow(eng::VectorArt& a, Vec2 c, float r, Color col) {
    a.add(flat(circle(c, r, 20), col.withAlpha(0.25f)));
    a.add(flat(circle(c, r * 0.65f, 18), col.withAlpha(0.45f)));
    a.add(flat(star(c, r * 0.9f, r * 0.18f, 4), kWhite.withAlpha(0.9f)));
}

// Drawn in a weapon frame with the grip at the origin, so the same picture serves either hand. The
// blade starts at y = 0.2, just below the handle's end at 0.22, and hooks towards -x.
void sickle(eng::VectorArt& a) {
    rod(a, -0.12f, 0.22f, 0.035f, Color::hex(0x4a3b5a));
    a.add(paint(Path({0.02f, 0.2f})
                    .cubic({0.08f, 0.55f}, {-0.35f, 0.7f}, {-0.5f, 0.45f})
                    .quad({-0.3f, 0.55f}, {-0.12f, 0.42f})
                    .quad({-0.02f, 0.33f}, {-0.04f, 0.2f})
                    .done(),
                kSteel, kLine, 0.2f, kCharacterShade));
    a.add(stroke(Path({-0.05f, 0.32f}).quad({-0.2f, 0.52f}, {-0.42f, 0.5f}).done(), kThin,
                 kWhite.withAlpha(0.8f)));
}

// The bead spans 0.475 to 0.565 and covers the rod's end at 0.5. It serves both hands, like the
// sickle.
void drumstick(eng::VectorArt& a) {
    rod(a, -0.06f, 0.5f, 0.028f, kLightWood);
    a.add(paint(circle({0, 0.52f}, 0.045f, 12), tint(kLightWood, 0.3f), kThin, 0, kCharacterShade));
}

// There is no glow, so the effect picture stays empty.
void staff(const Palette& p, eng::VectorArt& a, eng::VectorArt& /*fx*/, FigureParts& parts) {
    parts.weaponAngle = kHeldForward;
    rod(a, -0.2f, 0.72f, 0.04f, kWood);
    a.add(paint(circle({0, 0.84f}, 0.14f, 20), p.accent2, kLine, 0.25f, kCharacterShade));
    // The collar goes on after the ball because the two barely meet: the rod ends at 0.72 and the
    // ball begins at 0.70. The collar, from 0.66 to 0.73, hides that joint.
    a.add(paint(roundedRect({-0.07f, 0.66f}, {0.07f, 0.73f}, 0.02f), p.accent, kThin, 0.1f,
                kCharacterShade));
    a.add(flat(circle({-0.04f, 0.88f}, 0.04f, 10), kWhite.withAlpha(0.85f)));
}

void starWand(const Palette& p, eng::VectorArt& a, eng::VectorArt& fx, FigureParts& parts) {
    parts.weaponAngle = kHeldForward;
    rod(a, -0.08f, 0.42f, 0.028f, p.accent);
    a.add(paint(star({0, 0.54f}, 0.19f, 0.085f), p.accent2, kLine, 0.2f, kCharacterShade));
    // The glow shares the star's centre and, at radius 0.32, shows well beyond the star's 0.19.
    // Move the two together.
    glow(fx, {0, 0.54f}, 0.32f, p.accent2);
}

// Barrel, cylinder and flash share the axis x = 0.07. The grip leaves it towards -x, the underside
// of a gun in this frame.
void pistol(const Palette& /*p*/, eng::VectorArt& a, eng::VectorArt& fx, FigureParts& parts) {
    parts.weaponAngle = kHeldAimed;
    a.add(paint(Path({0.05f, -0.03f})
                    .to({-0.12f, -0.12f})
                    .quad({-0.17f, -0.05f}, {-0.12f, 0.02f})
                    .to({0.04f, 0.07f})
                    .done(),
                kWood, kLine, 0.15f, kCharacterShade));
    a.add(paint(roundedRect({0.02f, -0.04f}, {0.12f, 0.42f}, 0.025f), kGunmetal, kLine, 0.15f,
                kCharacterShade));
    a.add(paint(ellipse({0.07f, 0.1f}, 0.075f, 0.09f, 16), tint(kGunmetal, 0.25f), kLine, 0.15f,
                kCharacterShade));
    // The sight sticks out 0.03 beyond the barrel's upper side at x = 0.12.
    a.add(paint(roundedRect({0.1f, 0.34f}, {0.15f, 0.4f}, 0.01f), kGunmetal, kThin, 0,
                kCharacterShade));
    // The burst spans y = 0.32 to 0.72, so it overlaps the muzzle at 0.42 and no gap opens between
    // gun and flash.
    starburst(fx, {0.07f, 0.52f}, 0.2f);
}

void scimitar(const Palette& p, eng::VectorArt& a, eng::VectorArt& /*fx*/, FigureParts& parts) {
    parts.weaponAngle = kHeldForward;
    rod(a, -0.14f, 0.06f, 0.035f, p.accent);
    a.add(paint(roundedRect({-0.13f, 0.04f}, {0.13f, 0.1f}, 0.03f), kGold, kThin, 0.1f,
                kCharacterShade));
    // The blade starts at y = 0.1, the guard's upper edge, and its tip leans to +x, which the 70
    // degree hold turns upwards.
    a.add(paint(Path({-0.05f, 0.1f})
                    .cubic({-0.1f, 0.45f}, {0.05f, 0.7f}, {0.3f, 0.92f})
                    .cubic({0.22f, 0.6f}, {0.2f, 0.3f}, {0.06f, 0.1f})
                    .done(),
                kSteel, kLine, 0.2f, kCharacterShade));
    a.add(stroke(Path({-0.02f, 0.16f}).cubic({-0.04f, 0.45f}, {0.08f, 0.65f}, {0.22f, 0.8f}).done(),
                 kThin, kWhite.withAlpha(0.9f)));
}

void sword(const Palette& p, eng::VectorArt& a, eng::VectorArt& /*fx*/, FigureParts& parts) {
    parts.weaponAngle = kHeldForward;
    rod(a, -0.16f, 0.06f, 0.035f, p.accent);
    // The pommel follows the rod so that it covers the rod's lower end at -0.16.
    a.add(paint(circle({0, -0.18f}, 0.05f, 12), kGold, kThin, 0.1f, kCharacterShade));
    a.add(paint(roundedRect({-0.17f, 0.04f}, {0.17f, 0.1f}, 0.03f), kGold, kThin, 0.1f,
                kCharacterShade));
    a.add(paint(Path({-0.055f, 0.1f})
                    .to({0.055f, 0.1f})
                    .to({0.055f, 0.8f})
                    .to({0, 0.92f})
                    .to({-0.055f, 0.8f})
                    .done(),
                kSteel, kLine, 0.2f, kCharacterShade));
    a.add(stroke({{0, 0.14f}, {0, 0.78f}}, kThin, shade(kSteel, 0.35f, kCharacterShade)));
}

// The longest weapon, from -0.6 to 1.14. The grip at the origin lies about a third of the way up,
// which leaves shaft on both sides of the hand.
void trident(const Palette& p, eng::VectorArt& a, eng::VectorArt& fx, FigureParts& parts) {
    parts.weaponAngle = kHeldUpright;
    rod(a, -0.6f, 0.78f, 0.032f, kGold);
    // The base curve dips to 0.77 at the middle (a quarter of 0.82 twice plus half of 0.72), just
    // under the shaft's end at 0.78. The gem drawn next, centred at 0.76, covers the seam.
    a.add(paint(Path({-0.2f, 1.08f})
                    .to({-0.16f, 0.82f})
                    .quad({0, 0.72f}, {0.16f, 0.82f})
                    .to({0.2f, 1.08f})
                    .to({0.12f, 0.88f})
                    .to({0.04f, 0.86f})
                    .to({0.0f, 1.14f})
                    .to({-0.04f, 0.86f})
                    .to({-0.12f, 0.88f})
                    .done(),
                kGold, kLine, 0.2f, kCharacterShade));
    a.add(paint(circle({0, 0.76f}, 0.05f, 12), p.accent2, kThin, 0.1f, kCharacterShade));
    glow(fx, {0, 0.98f}, 0.35f, Color::hex(0x8ff7ff));
}

// Leaves the weapon picture empty because the star is thrown: drawHeld puts it in the separate
// `held` slot, which can disappear at the release. That slot hangs on the hand itself, so this
// angle does not turn it.
void shuriken(const Palette& /*p*/, eng::VectorArt& /*a*/, eng::VectorArt& /*fx*/,
              FigureParts& parts) {
    parts.weaponAngle = 0;
}

void mallet(const Palette& p, eng::VectorArt& a, eng::VectorArt& /*fx*/, FigureParts& parts) {
    parts.weaponAngle = kHeldForward;
    rod(a, -0.12f, 0.56f, 0.04f, kWood);
    a.add(paint(roundedRect({-0.3f, 0.52f}, {0.3f, 0.84f}, 0.08f), kLightWood, kLine, 0.2f,
                kCharacterShade));
    // The bands run from 0.51 to 0.85, 0.01 past the head at either side, so they seem to wrap
    // round it.
    for (float x : {-0.2f, 0.2f})
        a.add(paint(roundedRect({x - 0.04f, 0.51f}, {x + 0.04f, 0.85f}, 0.02f), p.accent, kThin,
                    0.1f, kCharacterShade));
}

void orbWand(const Palette& p, eng::VectorArt& a, eng::VectorArt& fx, FigureParts& parts) {
    parts.weaponAngle = kHeldForward;
    // Both long edges bend the same way, which keeps the crooked shaft evenly thick. At mid-height
    // the right edge is at x = 0.065 and the left at 0, against 0.03 and -0.03 at the ends. Change
    // one control point and the other has to follow.
    a.add(paint(Path({-0.03f, -0.08f})
                    .to({0.03f, -0.08f})
                    .quad({0.1f, 0.25f}, {0.03f, 0.5f})
                    .to({-0.03f, 0.5f})
                    .quad({0.03f, 0.25f}, {-0.03f, -0.08f})
                    .done(),
                Color::hex(0x5a3a2a), kLine, 0.15f, kCharacterShade));
    a.add(paint(circle({0.0f, 0.62f}, 0.14f, 20), p.accent2, kLine, 0.25f, kCharacterShade));
    a.add(flat(circle({-0.04f, 0.67f}, 0.04f, 10), kWhite.withAlpha(0.85f)));
    glow(fx, {0, 0.62f}, 0.38f, p.accent2);
}

// The hand is the weapon here: only the effect picture is drawn, two flat discs just below the
// grip. Its slot is hidden in the setup pose, so the fire shows only when an animation turns it
// on.
void fireGloves(const Palette& /*p*/, eng::VectorArt& /*a*/, eng::VectorArt& fx,
                FigureParts& parts) {
    parts.weaponAngle = 0;
    fx.add(flat(circle({0, -0.1f}, 0.24f, 20), kFlame.withAlpha(0.35f)));
    fx.add(flat(circle({0, -0.1f}, 0.15f, 18), Color::hex(0xffd24a, 0.6f)));
}

// Draws one sickle for each hand. The rig applies weaponAngle, here 50, to the back hand's item as
// well, so a single value sets both.
void sickles(const Palette& /*p*/, eng::VectorArt& a, eng::VectorArt& /*fx*/, FigureParts& parts) {
    parts.weaponAngle = kHeldForward - 20;
    sickle(a);
    sickle(parts.itemB);
}

void pickaxe(const Palette& /*p*/, eng::VectorArt& a, eng::VectorArt& /*fx*/, FigureParts& parts) {
    parts.weaponAngle = kHeldForward;
    rod(a, -0.14f, 0.66f, 0.04f, kWood);
    // The head is 0.13 thick at the middle, from 0.63 to 0.76, and tapers to points at x = +-0.42.
    // The handle ends inside that band at 0.66, so the head must be drawn after it.
    a.add(paint(Path({-0.42f, 0.5f})
                    .quad({-0.2f, 0.74f}, {0.0f, 0.76f})
                    .quad({0.2f, 0.74f}, {0.42f, 0.5f})
                    .quad({0.2f, 0.62f}, {0.0f, 0.63f})
                    .quad({-0.2f, 0.62f}, {-0.42f, 0.5f})
                    .done(),
                kSteel, kLine, 0.25f, kCharacterShade));
}

// Empty for the same reason as the shuriken: the bomb leaves the hand, so drawHeld draws it.
void bomb(const Palette& /*p*/, eng::VectorArt& /*a*/, eng::VectorArt& /*fx*/, FigureParts& parts) {
    parts.weaponAngle = 0;
}

// Built on the axis x = 0.07 like the pistol, with the grip towards -x; body, barrel, muzzle ball
// and glow are all centred on it.
void rayGun(const Palette& p, eng::VectorArt& a, eng::VectorArt& fx, FigureParts& parts) {
    parts.weaponAngle = kHeldAimed;
    a.add(paint(Path({0.05f, -0.02f})
                    .to({-0.1f, -0.12f})
                    .quad({-0.16f, -0.05f}, {-0.1f, 0.02f})
                    .to({0.04f, 0.07f})
                    .done(),
                p.accent, kLine, 0.15f, kCharacterShade));
    a.add(paint(ellipse({0.07f, 0.12f}, 0.1f, 0.16f, 20), kWhite, kLine, 0.2f, kCharacterShade));
    a.add(paint(roundedRect({0.03f, 0.22f}, {0.11f, 0.42f}, 0.03f), kWhite, kLine, 0.2f,
                kCharacterShade));
    // The rings cover 0.26 to 0.30 and 0.33 to 0.37, and reach 0.03 past the barrel on both sides.
    for (float y : {0.28f, 0.35f})
        a.add(paint(roundedRect({0.0f, y - 0.02f}, {0.14f, y + 0.02f}, 0.01f), p.accent, kThin, 0,
                    kCharacterShade));
    a.add(paint(circle({0.07f, 0.45f}, 0.045f, 12), p.accent2, kThin, 0, kCharacterShade));
    glow(fx, {0.07f, 0.5f}, 0.3f, Color::hex(0x7ff4ff));
}

void flowerWand(const Palette& p, eng::VectorArt& a, eng::VectorArt& fx, FigureParts& parts) {
    parts.weaponAngle = kHeldForward;
    // An open stroke is given its outline by drawing the curve twice: ink at 0.07, then green at
    // 0.035, which leaves 0.0175 of ink along each edge. Both curves must stay identical.
    a.add(stroke(Path({0, -0.08f}).quad({0.06f, 0.25f}, {0.0f, 0.48f}).done(), 0.07f, kInk));
    a.add(stroke(Path({0, -0.08f}).quad({0.06f, 0.25f}, {0.0f, 0.48f}).done(), 0.035f,
                 Color::hex(0x5fae3a)));
    a.add(paint(ellipse({0.11f, 0.22f}, 0.09f, 0.04f, 12), Color::hex(0x6fc24a), kThin, 0.1f,
                kCharacterShade));
    for (int i = 0; i < 6; ++i) {
        // Petals sit every 60 degrees from 90, the first at (0, 0.65). Neighbouring centres are
        // 0.09 apart and each petal has radius 0.075, so they overlap into a closed ring.
        float ang = (90.0f + 60.0f * float(i)) * eng::kDegToRad;
        a.add(paint(circle({std::cos(ang) * 0.09f, 0.56f + std::sin(ang) * 0.09f}, 0.075f, 12),
                    p.accent, kThin, 0.15f, kCharacterShade));
    }
    // Petals stop 0.015 short of the centre, so this disc of radius 0.06 closes the hole and has
    // to come after them.
    a.add(paint(circle({0, 0.56f}, 0.06f, 12), p.accent2, kThin, 0.1f, kCharacterShade));
    glow(fx, {0, 0.56f}, 0.3f, p.accent);
}

// One stick per hand, as with the sickles; the drum belongs to the torso and is drawn by
// drawFront.
void drumsticks(const Palette& /*p*/, eng::VectorArt& a, eng::VectorArt& /*fx*/,
                FigureParts& parts) {
    parts.weaponAngle = kHeldForward;
    drumstick(a);
    drumstick(parts.itemB);
}

// The guitar is strapped to the body, so drawFront draws it on the torso, where it does not swing
// with the hand. The weapon picture stays empty.
void guitar(const Palette& /*p*/, eng::VectorArt& /*a*/, eng::VectorArt& /*fx*/,
            FigureParts& parts) {
    parts.weaponAngle = 0;
}

// Held at 170 degrees, so the barrels point 10 degrees off the line of the arm.
void gatling(const Palette& p, eng::VectorArt& a, eng::VectorArt& fx, FigureParts& parts) {
    parts.weaponAngle = kHeldAimed - 10;
    a.add(paint(roundedRect({-0.16f, -0.08f}, {0.02f, 0.1f}, 0.03f), kGunmetal, kLine, 0.15f,
                kCharacterShade));
    a.add(paint(roundedRect({-0.02f, -0.2f}, {0.24f, 0.34f}, 0.05f), p.accent2, kLine, 0.2f,
                kCharacterShade));
    // Three barrels 0.06 wide and 0.08 apart leave gaps of 0.02. They begin at 0.3, inside the
    // housing that ends at 0.34, so no seam shows.
    for (float x : {0.02f, 0.1f, 0.18f})
        a.add(paint(roundedRect({x - 0.03f, 0.3f}, {x + 0.03f, 0.86f}, 0.02f), kGunmetal, kThin,
                    0.1f, kCharacterShade));
    // The front clamp runs from 0.8 to 0.88 and caps the barrel ends at 0.86, so it is drawn after
    // them.
    a.add(paint(roundedRect({-0.02f, 0.8f}, {0.22f, 0.88f}, 0.02f),
                shade(kGunmetal, 0.2f, kCharacterShade), kThin, 0.1f, kCharacterShade));
    a.add(paint(roundedRect({0.0f, 0.42f}, {0.2f, 0.5f}, 0.02f),
                shade(kGunmetal, 0.2f, kCharacterShade), kThin, 0.1f, kCharacterShade));
    // The ammunition belt hanging from the side.
    for (int i = 0; i < 4; ++i) {
        // Each round sits 0.09 lower and 0.03 further out than the last: the first is at y = 0.1
        // from x = 0.22, the fourth at y = -0.17 from x = 0.31. At 0.07 tall they stay 0.02 apart.
        float y = 0.1f - 0.09f * float(i);
        a.add(paint(roundedRect({0.22f + 0.03f * float(i), y - 0.035f},
                                {0.3f + 0.03f * float(i), y + 0.035f}, 0.015f),
                    kGold, kThin * 0.8f, 0.1f, kCharacterShade));
    }
    a.add(paint(roundedRect({0.07f, 0.05f}, {0.17f, 0.15f}, 0.02f), p.accent, kThin, 0.1f,
                kCharacterShade));
    // Centred on the middle barrel and reaching back to 0.74, so the flash covers all the muzzles.
    starburst(fx, {0.1f, 1.0f}, 0.26f);
}

// One painter per weapon: the weapon in its bone's frame, its glow or flash in `fx`, and how the
// hand holds it (parts.weaponAngle); a second hand's item goes to parts.itemB. In the order of
// Weapon.
struct WeaponPainter {
    Weapon kind;
    // `a` and `fx` are the weapon and weaponFx pictures inside `parts`, passed separately for
    // short calls. Painters need `parts` itself for the angle and the back hand's item.
    void (*draw)(const Palette& p, eng::VectorArt& a, eng::VectorArt& fx, FigureParts& parts);
};
constexpr WeaponPainter kWeapons[] = {
    {Weapon::Staff, staff},
    {Weapon::StarWand, starWand},
    {Weapon::Pistol, pistol},
    {Weapon::Scimitar, scimitar},
    {Weapon::Sword, sword},
    {Weapon::Trident, trident},
    {Weapon::Shuriken, shuriken},
    {Weapon::Mallet, mallet},
    {Weapon::OrbWand, orbWand},
    {Weapon::FireGloves, fireGloves},
    {Weapon::Sickles, sickles},
    {Weapon::Pickaxe, pickaxe},
    {Weapon::Bomb, bomb},
    {Weapon::RayGun, rayGun},
    {Weapon::FlowerWand, flowerWand},
    {Weapon::Drumsticks, drumsticks},
    {Weapon::Guitar, guitar},
    {Weapon::Gatling, gatling},
};
// Stops the build if a row is missing or out of order, since drawWeapon indexes the table without
// a check. The expected count comes from Gatling being the last weapon, so one appended after it
// must be named here instead.
static_assert(oneEntryPerKind(kWeapons, size_t(Weapon::Gatling) + 1));

void drawWeapon(const CharacterLook& look, FigureParts& parts) {
    kWeapons[size_t(look.weapon)].draw(look.palette, parts.weapon, parts.weaponFx, parts);
}

// Draws what the front hand lets go of, in the hand's frame and not the weapon bone's. Other
// weapons leave the picture empty. The rig puts this slot just behind the front hand, so the
// fingers overlap the object.
void drawHeld(const CharacterLook& look, FigureParts& parts) {
    eng::VectorArt& a = parts.held;
    const Palette& p = look.palette;
    if (look.weapon == Weapon::Shuriken) {
        Vec2 c{-0.02f, -0.12f};
        a.add(paint(star(c, 0.15f, 0.05f, 4, 20), kSteel, kLine, 0.2f, kCharacterShade));
        a.add(paint(circle(c, 0.035f, 10), kGunmetal, kThin, 0, kCharacterShade));
    } else if (look.weapon == Weapon::Bomb) {
        // With radius 0.17 and its centre at y = -0.17, the bomb's top touches y = 0, level with
        // the hand's origin, and the rest hangs below.
        Vec2 c{-0.04f, -0.17f};
        // The fuse is drawn before the body because it starts just inside it, about 0.16 from the
        // centre against a radius of 0.17. The body and then the cap hide its root.
        a.add(stroke(Path({c.x + 0.08f, c.y + 0.14f})
                         .quad({c.x + 0.1f, c.y + 0.26f}, {c.x + 0.2f, c.y + 0.25f})
                         .done(),
                     0.03f, kWood));
        a.add(paint(circle(c, 0.17f, 22), Color::hex(0x3a3550), kLine, 0.2f, kCharacterShade));
        a.add(flat(circle({c.x - 0.06f, c.y + 0.06f}, 0.04f, 10), kWhite.withAlpha(0.7f)));
        a.add(paint(roundedRect({c.x + 0.04f, c.y + 0.12f}, {c.x + 0.12f, c.y + 0.18f}, 0.01f),
                    p.accent, kThin, 0, kCharacterShade));
        // The spark sits at (0.17, 0.09), 0.01 beyond the fuse's end at (0.16, 0.08) in both
        // directions. Both are offsets from `c`, so moving the bomb moves them together.
        a.add(flat(star({c.x + 0.21f, c.y + 0.26f}, 0.07f, 0.03f, 4), kFlash));
    }
}

// The figure faces -x, so these pieces trail towards +x. The rig draws this slot first, which puts
// the whole piece behind the body.
void drawBack(const CharacterLook& look, FigureParts& parts) {
    const Palette& p = look.palette;
    eng::VectorArt& a = parts.back;
    switch (look.back) {
    case BackPiece::None:
        break;
    case BackPiece::Cape:
        // The hem runs in three scallops: each curve's control point lies above both its ends, for
        // example -0.66 between -0.72 and -0.76.
        a.add(paint(Path({-0.2f, 0.08f})
                        .to({0.12f, 0.08f})
                        .quad({0.35f, -0.3f}, {0.5f, -0.72f})
                        .quad({0.38f, -0.66f}, {0.3f, -0.76f})
                        .quad({0.2f, -0.68f}, {0.1f, -0.78f})
                        .quad({0.0f, -0.7f}, {-0.1f, -0.76f})
                        .quad({-0.15f, -0.3f}, {-0.2f, 0.08f})
                        .done(),
                    p.accent, kLine, 0.3f, kCharacterShade));
        a.add(paint(roundedRect({-0.22f, 0.02f}, {0.14f, 0.12f}, 0.04f), kGold, kThin, 0.1f,
                    kCharacterShade));
        break;
    case BackPiece::Scarf:
        a.add(paint(Path({-0.05f, 0.05f})
                        .cubic({0.3f, 0.1f}, {0.45f, -0.1f}, {0.8f, 0.0f})
                        .to({0.82f, -0.12f})
                        .cubic({0.45f, -0.22f}, {0.3f, -0.04f}, {-0.05f, -0.08f})
                        .done(),
                    p.accent, kLine, 0.2f, kCharacterShade));
        // The lower tail is drawn second and slightly darker, so the two stay distinct where they
        // cross near the neck.
        a.add(paint(Path({-0.02f, -0.02f})
                        .cubic({0.2f, -0.1f}, {0.35f, -0.35f}, {0.62f, -0.32f})
                        .to({0.6f, -0.44f})
                        .cubic({0.3f, -0.46f}, {0.15f, -0.2f}, {-0.06f, -0.12f})
                        .done(),
                    shade(p.accent, 0.12f, kCharacterShade), kLine, 0.2f, kCharacterShade));
        break;
    // The braces give the lambda its own scope; without them the later case labels would jump past
    // its initialisation, which C++ rejects.
    case BackPiece::Wings: {
        // `s` scales the offsets from the root `at` but not the root itself. With s = 0.85 and the
        // root at (-0.05, 0.05), the spot lands at about (0.31, 0.35), while the full-size wing
        // has it at (0.44, 0.35).
        auto wing = [&](float s, float dim, Vec2 at) {
            Color c = shade(p.accent, dim, kCharacterShade).withAlpha(0.82f);
            a.add(paint(Path({at.x, at.y})
                            .cubic({at.x + 0.2f * s, at.y + 0.6f * s},
                                   {at.x + 0.75f * s, at.y + 0.7f * s},
                                   {at.x + 0.65f * s, at.y + 0.25f * s})
                            .quad({at.x + 0.55f * s, at.y + 0.05f * s}, {at.x, at.y})
                            .done(),
                        c, kLine, 0.2f, kCharacterShade));
            a.add(paint(Path({at.x, at.y})
                            .cubic({at.x + 0.5f * s, at.y - 0.05f * s},
                                   {at.x + 0.6f * s, at.y - 0.4f * s},
                                   {at.x + 0.35f * s, at.y - 0.45f * s})
                            .quad({at.x + 0.15f * s, at.y - 0.35f * s}, {at.x, at.y})
                            .done(),
                        c, kLine, 0.2f, kCharacterShade));
            a.add(flat(circle({at.x + 0.42f * s, at.y + 0.35f * s}, 0.08f * s, 12),
                       p.accent2.withAlpha(0.9f)));
        };
        // The far wing goes first, smaller and darker, and shows faintly through the near one,
        // whose alpha is 0.82.
        wing(0.85f, 0.25f, {-0.05f, 0.05f});
        wing(1.0f, 0.0f, {0.02f, 0.0f});
        break;
    }
    case BackPiece::Tail:
        // Uses the garment's colour, unlike the cape and scarf, so the tail looks like part of the
        // suit. It leaves the body between y = -0.4 and -0.62, well below the back bone.
        a.add(paint(Path({-0.1f, -0.4f})
                        .cubic({0.25f, -0.35f}, {0.45f, -0.65f}, {0.75f, -0.55f})
                        .to({0.95f, -0.38f})
                        .to({0.82f, -0.7f})
                        .cubic({0.4f, -0.85f}, {0.2f, -0.6f}, {-0.1f, -0.62f})
                        .done(),
                    p.top, kLine, 0.25f, kCharacterShade));
        a.add(paint({{0.2f, -0.45f}, {0.28f, -0.32f}, {0.34f, -0.5f}}, p.accent, kThin, 0,
                    kCharacterShade));
        a.add(paint({{0.45f, -0.55f}, {0.55f, -0.42f}, {0.58f, -0.6f}}, p.accent, kThin, 0,
                    kCharacterShade));
        break;
    case BackPiece::Backpack:
        a.add(paint(roundedRect({-0.12f, -0.42f}, {0.22f, 0.08f}, 0.07f), p.accent2, kLine, 0.25f,
                    kCharacterShade));
        // The flap reaches 0.02 past the pack's outer edge at x = 0.22, so it overhangs.
        a.add(paint(roundedRect({-0.1f, -0.1f}, {0.24f, 0.04f}, 0.05f),
                    shade(p.accent2, 0.15f, kCharacterShade), kThin, 0.1f, kCharacterShade));
        a.add(paint(roundedRect({0.12f, -0.5f}, {0.24f, -0.3f}, 0.03f), p.accent, kThin, 0.15f,
                    kCharacterShade));
        break;
    }
}

// Draws instruments that hang on the torso, so they follow its lean and not the hands. The slot
// lies over the torso but under the front arm, which can therefore play across it.
void drawFront(const CharacterLook& look, FigureParts& parts) {
    const Palette& p = look.palette;
    eng::VectorArt& a = parts.front;
    if (look.weapon == Weapon::Drumsticks) {
        a.add(stroke({{0.18f, 0.45f}, {-0.28f, 0.12f}}, 0.05f, p.accent2));
        // Centre of the drum, ahead of the belly. The strap above ends at (-0.28, 0.12), the
        // middle of the drumhead, so the head drawn later hides its end. The strap's numbers do
        // not use `c` and must be moved by hand.
        Vec2 c{-0.28f, 0.02f};
        a.add(paint(Path({c.x - 0.28f, c.y + 0.1f})
                        .to({c.x + 0.28f, c.y + 0.1f})
                        .to({c.x + 0.26f, c.y - 0.16f})
                        .quad({c.x, c.y - 0.22f}, {c.x - 0.26f, c.y - 0.16f})
                        .done(),
                    p.accent, kLine, 0.25f, kCharacterShade));
        for (int i = 0; i < 4; ++i) {
            // Cords start 0.13 apart and lean 0.07 to +x on the way down. The fourth runs from x =
            // -0.09 to -0.02, exactly the shell's lower corner at c.x + 0.26.
            float x = c.x - 0.2f + 0.13f * float(i);
            a.add(stroke({{x, c.y + 0.08f}, {x + 0.07f, c.y - 0.16f}}, kThin, kWhite));
        }
        // Has the same half-width as the shell's top, 0.28, and comes after the cords so that it
        // covers their upper ends.
        a.add(paint(ellipse({c.x, c.y + 0.1f}, 0.28f, 0.08f, 24), p.accent2, kLine, 0.1f,
                    kCharacterShade));
        a.add(stroke(ellipse({c.x, c.y + 0.1f}, 0.28f, 0.08f, 24), kThin, kGold));
    } else if (look.weapon == Weapon::Guitar) {
        // Strapped across the chest, the neck reaching ahead and up.
        a.add(stroke({{0.2f, 0.46f}, {0.12f, -0.02f}}, 0.05f, p.accent));
        a.add(paint(
            Path({-0.2f, 0.2f}).to({-0.72f, 0.52f}).to({-0.75f, 0.46f}).to({-0.24f, 0.12f}).done(),
            kWood, kLine, 0.1f, kCharacterShade));
        a.add(paint(
            Path({-0.72f, 0.5f}).to({-0.9f, 0.64f}).to({-0.84f, 0.48f}).to({-0.76f, 0.44f}).done(),
            p.accent2, kLine, 0.1f, kCharacterShade));
        // The body follows the neck so that it covers the neck's lower end; the pickguard, strings
        // and plate then go on top in that order.
        a.add(paint(Path({-0.3f, 0.22f})
                        .cubic({-0.2f, 0.38f}, {0.0f, 0.3f}, {0.12f, 0.22f})
                        .cubic({0.28f, 0.1f}, {0.18f, -0.18f}, {-0.05f, -0.14f})
                        .cubic({-0.25f, -0.12f}, {-0.4f, 0.05f}, {-0.3f, 0.22f})
                        .done(),
                    Color::hex(0xe8334a), kLine, 0.25f, kCharacterShade));
        a.add(paint(Path({-0.2f, 0.14f})
                        .quad({0.0f, 0.2f}, {0.1f, 0.08f})
                        .quad({0.0f, -0.06f}, {-0.18f, 0.0f})
                        .done(),
                    kWhite, kThin, 0.1f, kCharacterShade));
        // Two parallel strings, the second 0.03 higher, ending at y = 0.02 and 0.05.
        for (float d : {0.0f, 0.03f})
            a.add(stroke({{-0.72f, 0.49f + d}, {0.02f, 0.02f + d}}, 0.01f, Color::hex(0xf2f2f2)));
        // Covers y = 0 to 0.06 and x = -0.1 to 0.04, so the loose ends of both strings at x = 0.02
        // vanish beneath it.
        a.add(paint(roundedRect({-0.1f, 0.0f}, {0.04f, 0.06f}, 0.01f), kGunmetal, kThin * 0.7f, 0,
                    kCharacterShade));
    }
}

// Only the two sweeping melee styles get a trail. For other styles the picture stays empty, though
// its slot still exists in the rig.
void drawSwing(const CharacterLook& look, FigureParts& parts) {
    eng::VectorArt& a = parts.swingFx;
    Color c = kWhite.withAlpha(0.7f);
    if (look.attack == AttackStyle::Swing) {
        // Overhead to low ahead, in front of the character.
        Points outer = arc({-0.1f, 0.35f}, 1.05f, 1.05f, 95, 215, 16);
        // Runs backwards, 210 to 100 against the outer 95 to 215, so that joining the lists traces
        // one closed band. In the same direction the outline would cross itself. Starting and
        // stopping 5 degrees short slants the ends.
        Points inner = arc({-0.15f, 0.35f}, 0.78f, 0.78f, 210, 100, 14);
        outer.insert(outer.end(), inner.begin(), inner.end());
        a.add(outlined(outer, c, tint(look.theme, 0.4f).withAlpha(0.6f), 0.03f));
    } else if (look.attack == AttackStyle::Slash) {
        // A flattened version of the swing's band, half as high as it is wide, for a level cut. At
        // 180 degrees, straight ahead, it spans x = -1.1 to -0.95, about 0.15 thick.
        Points outer = arc({0.0f, 0.3f}, 1.1f, 0.55f, 120, 240, 16);
        Points inner = arc({-0.1f, 0.3f}, 0.85f, 0.35f, 235, 125, 14);
        outer.insert(outer.end(), inner.begin(), inner.end());
        a.add(outlined(outer, c, tint(look.theme, 0.3f).withAlpha(0.7f), 0.03f));
    }
}

} // namespace

// Names the pictures first, so even those left empty carry the character's name. The five steps
// write to separate pictures and can run in any order, but they add shapes to what is there, so
// `parts` should arrive with these pictures empty.
void drawGear(const CharacterLook& look, FigureParts& parts) {
    std::string base = look.name;
    parts.weapon.name = base + "/weapon";
    parts.weaponFx.name = base + "/weapon_fx";
    parts.itemB.name = base + "/item_b";
    parts.held.name = base + "/held";
    parts.back.name = base + "/back";
    parts.front.name = base + "/front";
    parts.swingFx.name = base + "/swing_fx";
    drawWeapon(look, parts);
    drawHeld(look, parts);
    drawBack(look, parts);
    drawFront(look, parts);
    drawSwing(look, parts);
}

} // namespace content::art
