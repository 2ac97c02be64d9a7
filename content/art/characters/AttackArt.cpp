// Attack objects and effect particles: bright, simple, readable at speed. Each attack object is
// drawn in its owner's colours so a player sees at once whose attack is flying.
#include "content/art/ArtKit.h"
#include "content/art/characters/CharacterArt.h"
#include "engine/core/Log.h"

#include <array>
#include <cmath>

namespace content::art {

using namespace kit;

namespace {

constexpr Color kWhite = Color::hex(0xffffff);
constexpr Color kSteel = Color::hex(0xd4dce8);
constexpr Color kGold = Color::hex(0xf2c14e);

// Layers go from back to front: a translucent star slightly larger than the body forms a glow,
// 0.07 wide beyond the tips, and a small pale star shifted up and left reads as a highlight.
eng::VectorArt quillonStar() {
    eng::VectorArt a{"Attack_QuillonStar", {}};
    a.add(flat(star({0, 0}, 0.42f, 0.26f, 5), Color::hex(0xfff3a0, 0.35f)));
    a.add(paint(star({0, 0}, 0.35f, 0.15f), Color::hex(0xffd93b), kLine, 0.25f, kCharacterShade));
    a.add(flat(star({-0.03f, 0.04f}, 0.17f, 0.07f), Color::hex(0xfff6c2)));
    return a;
}

eng::VectorArt dravinaBullet() {
    eng::VectorArt a{"Attack_DravinaBullet", {}};
    // A streak behind it so the eye catches it at speed.
    a.add(flat({{-0.25f, 0.04f}, {0.0f, 0.06f}, {0.0f, -0.06f}, {-0.25f, -0.04f}},
               Color::hex(0xfff0a0, 0.6f)));
    // The nose points along +x, two quadratic curves meeting at x = 0.25. The body covers the
    // front part of the streak, from -0.1 to 0, so no gap shows between them.
    a.add(paint(Path({-0.1f, -0.07f})
                    .to({0.1f, -0.07f})
                    .quad({0.25f, -0.06f}, {0.25f, 0.0f})
                    .quad({0.25f, 0.06f}, {0.1f, 0.07f})
                    .to({-0.1f, 0.07f})
                    .done(),
                Color::hex(0xf2b441), kThin, 0.25f, kCharacterShade));
    return a;
}

eng::VectorArt dravinaCartridge() {
    eng::VectorArt a{"Attack_DravinaCartridge", {}};
    a.add(paint(roundedRect({-0.13f, -0.06f}, {0.11f, 0.06f}, 0.02f), Color::hex(0xe8b441), kThin,
                0.25f, kCharacterShade));
    // The rim starts at 0.08 while the case reaches 0.11, and this overlap hides the joint.
    a.add(paint(roundedRect({0.08f, -0.06f}, {0.13f, 0.06f}, 0.01f), Color::hex(0xb8862a), kThin,
                0.1f, kCharacterShade));
    return a;
}

eng::VectorArt bellamorBlade() {
    eng::VectorArt a{"Attack_BellamorBlade", {}};
    Points outer = arc({-0.5f, 0}, 0.95f, 0.9f, -72, 72, 20);
    // Runs from 65 down to -65, against the outer arc's direction, so joining the two lists gives
    // one closed crescent instead of crossing edges. In the middle it spans x = 0.10 to 0.45, a
    // thickness of 0.35.
    Points inner = arc({-0.65f, 0}, 0.75f, 0.62f, 65, -65, 18);
    Points blade = outer;
    blade.insert(blade.end(), inner.begin(), inner.end());
    // The glow is the same crescent made 8 percent taller and pushed 0.12 back, so it trails
    // behind the blade.
    a.add(flat(transformed(blade, eng::Affine::trs({-0.12f, 0}, 0, {1.0f, 1.08f})),
               Color::hex(0x7ff0e0, 0.35f)));
    a.add(outlined(blade, Color::hex(0xe8fffb, 0.92f), Color::hex(0x1f9a8f), 0.05f));
    // At its middle this line lies at x = 0.27, between the inner edge at 0.10 and the outer at
    // 0.45, so it stays inside the blade.
    a.add(stroke(arc({-0.55f, 0}, 0.82f, 0.74f, -50, 50, 12), 0.04f, Color::hex(0x7ff0e0)));
    return a;
}

eng::VectorArt vesperinWave() {
    eng::VectorArt a{"Attack_VesperinWave", {}};
    Color water = Color::hex(0x3fa8e8), light = Color::hex(0x9ff0ff);
    // Goes along the flat base, up the leading side to the crest at (0.1, 0.9), round the curl and
    // back down to its starting point. The shade amount is 0 because the standard shading is
    // replaced below.
    eng::VectorShape body = paint(Path({-0.8f, -0.9f})
                                      .to({0.8f, -0.9f})
                                      .cubic({0.85f, -0.2f}, {0.7f, 0.75f}, {0.1f, 0.9f})
                                      .cubic({-0.35f, 1.0f}, {-0.55f, 0.6f}, {-0.3f, 0.4f})
                                      .cubic({-0.1f, 0.25f}, {0.15f, 0.5f}, {0.05f, 0.65f})
                                      .cubic({0.35f, 0.5f}, {0.35f, -0.1f}, {-0.2f, -0.4f})
                                      .quad({-0.6f, -0.6f}, {-0.8f, -0.9f})
                                      .done(),
                                  water, 0.05f, 0, kCharacterShade);
    // Runs over the wave's full height, pale at the crest and deep blue at the base; the plain
    // fill would give no sense of depth.
    body.gradient = eng::VectorGradient{{0, 0.9f}, {0, -0.9f}, light, Color::hex(0x1d6fc0)};
    body.outline = Color::hex(0x1a4f8f);
    a.add(body);
    a.add(stroke(Path({-0.15f, 0.55f}).cubic({0.0f, 0.85f}, {0.45f, 0.7f}, {0.55f, 0.2f}).done(),
                 0.06f, kWhite.withAlpha(0.85f)));
    // Loose drops of foam beside the crest, on the side the wave travels towards.
    for (Vec2 c : {Vec2{0.62f, 0.55f}, Vec2{0.72f, 0.2f}, Vec2{0.45f, 0.85f}})
        a.add(flat(circle(c, 0.06f, 10), kWhite.withAlpha(0.9f)));
    return a;
}

eng::VectorArt tamsoriaShuriken() {
    eng::VectorArt a{"Attack_TamsoriaShuriken", {}};
    // Four tips turned by 10 degrees, so the first points to 100 degrees instead of straight up
    // and the blade looks caught in mid-spin.
    a.add(paint(star({0, 0}, 0.35f, 0.1f, 4, 10), kSteel, kLine, 0.25f, kCharacterShade));
    a.add(stroke({{0, 0}, {0.12f, 0.3f}}, kThin, kWhite.withAlpha(0.8f)));
    // The hub goes over the centre, where the blades and the glint meet; the red dot follows so
    // that it stays on top.
    a.add(paint(circle({0, 0}, 0.07f, 12), Color::hex(0x5b6472), kThin, 0, kCharacterShade));
    a.add(flat(circle({0, 0}, 0.03f, 8), Color::hex(0xe23a4a)));
    return a;
}

eng::VectorArt ixarraBlast() {
    eng::VectorArt a{"Attack_IxarraBlast", {}};
    a.add(flat(circle({0, 0}, 0.6f, 32), Color::hex(0xb46cff, 0.22f)));
    eng::VectorShape orb =
        paint(circle({0, 0}, 0.42f, 32), Color::hex(0xb46cff), 0.05f, 0, kCharacterShade);
    // Runs diagonally from pale at the upper left to deep violet at the lower right, which makes
    // the disc read as a ball. The call above passes a shade of 0 since this takes its place.
    orb.gradient = eng::VectorGradient{
        {-0.2f, 0.3f}, {0.25f, -0.4f}, Color::hex(0xf0d8ff), Color::hex(0x7a2ad8)};
    orb.outline = Color::hex(0x4a1a8a);
    a.add(orb);
    a.add(stroke(ellipse({0, 0}, 0.58f, 0.2f, 28), 0.04f, Color::hex(0xff8ae8)));
    // Placed towards the pale end of the gradient, so the glint agrees with the ball's lighting.
    a.add(flat(star({-0.12f, 0.14f}, 0.14f, 0.04f, 4), kWhite));
    return a;
}

eng::VectorArt drumorahBlast() {
    eng::VectorArt a{"Attack_DrumorahBlast", {}};
    // Rings of sound opening forward.
    for (int i = 0; i < 3; ++i) {
        // Radii shrink from 0.6 to 0.43 to 0.26 while the centres move forward by 0.12, so the
        // fronts lie close together at x = 0.4, 0.35 and 0.3 and the rings fan out behind them.
        float r = 0.6f - 0.17f * float(i);
        Points ring = arc({-0.2f + 0.12f * float(i), 0}, r, r, -60, 60, 14);
        // Each ring is stroked twice: 0.12 wide in dark brown, then 0.07 in a bright colour. That
        // leaves a dark edge 0.025 wide on either side, which an open line could not get from a
        // fill and outline.
        a.add(stroke(ring, 0.12f, Color::hex(0x8a3a10)));
        a.add(stroke(ring, 0.07f, i == 0 ? Color::hex(0xffd23a) : Color::hex(0xff9a2a)));
    }
    a.add(flat(circle({-0.35f, 0}, 0.12f, 16), Color::hex(0xfff0b0, 0.8f)));
    return a;
}

eng::VectorArt hestrelSickle() {
    eng::VectorArt a{"Attack_HestrelSickle", {}};
    a.add(flat(circle({0, 0}, 0.55f, 28), Color::hex(0xb8a8ff, 0.18f)));
    // The outer edge sweeps from the root to the tip at (-0.45, 0.5), and the two quadratic curves
    // bring the inner edge back, leaving the blade narrow at its point.
    a.add(paint(Path({-0.05f, -0.1f})
                    .cubic({0.3f, 0.3f}, {-0.05f, 0.62f}, {-0.45f, 0.5f})
                    .quad({-0.1f, 0.45f}, {0.0f, 0.22f})
                    .quad({0.05f, 0.05f}, {-0.12f, -0.08f})
                    .done(),
                kSteel, kLine, 0.2f, kCharacterShade));
    // Added after the blade and reaching up to -0.04, so it covers the root, which starts at -0.1.
    a.add(paint(roundedRect({-0.07f, -0.5f}, {0.01f, -0.04f}, 0.03f), Color::hex(0x4a3b5a), kLine,
                0.1f, kCharacterShade));
    a.add(stroke(Path({0.02f, 0.1f}).quad({0.05f, 0.4f}, {-0.35f, 0.48f}).done(), kThin,
                 kWhite.withAlpha(0.85f)));
    return a;
}

eng::VectorArt galvessaBomb() {
    eng::VectorArt a{"Attack_GalvessaBomb", {}};
    // The fuse goes in first: its lower end at (0.14, 0.22) lies within the cap's box, so the cap
    // painted later hides where it begins.
    a.add(stroke(Path({0.14f, 0.22f}).quad({0.18f, 0.36f}, {0.3f, 0.34f}).done(), 0.04f,
                 Color::hex(0xa86b3c)));
    eng::VectorShape ball =
        paint(circle({0, 0}, 0.3f, 28), Color::hex(0x4a4466), kLine, 0, kCharacterShade);
    // Light from the upper left, dark at the lower right, as on a ball; the small white ellipse
    // below sits on the lit side.
    ball.gradient = eng::VectorGradient{
        {-0.15f, 0.2f}, {0.2f, -0.25f}, Color::hex(0x6a6490), Color::hex(0x2a2540)};
    a.add(ball);
    a.add(paint(roundedRect({0.06f, 0.2f}, {0.2f, 0.3f}, 0.02f), kGold, kThin, 0.1f,
                kCharacterShade));
    a.add(flat(ellipse({-0.1f, 0.1f}, 0.08f, 0.05f, 12), kWhite.withAlpha(0.7f)));
    // Centred just past the fuse's end at (0.3, 0.34), so the spark seems to burn there. If the
    // fuse curve changes, move this star and its white core too.
    a.add(flat(star({0.31f, 0.35f}, 0.1f, 0.035f, 5), Color::hex(0xffe066)));
    a.add(flat(circle({0.31f, 0.35f}, 0.03f, 8), kWhite));
    return a;
}

eng::VectorArt zephrineLaser() {
    eng::VectorArt a{"Attack_ZephrineLaser", {}};
    // Three nested bars, glow, beam and white core, with half-heights 0.2, 0.11 and 0.045. Each
    // radius equals its bar's half-height, so the ends are fully round.
    a.add(flat(roundedRect({-1.5f, -0.2f}, {1.5f, 0.2f}, 0.2f, 8), Color::hex(0x2fd0f0, 0.35f)));
    a.add(
        flat(roundedRect({-1.45f, -0.11f}, {1.45f, 0.11f}, 0.11f, 8), Color::hex(0x8ff7ff, 0.9f)));
    a.add(flat(roundedRect({-1.4f, -0.045f}, {1.42f, 0.045f}, 0.045f, 6), kWhite));
    // A pink flare and a white star sit near the +x end and mark the head of the beam, which
    // otherwise looks almost the same at both ends.
    a.add(flat(circle({1.38f, 0}, 0.17f, 16), Color::hex(0xff8ad0, 0.6f)));
    a.add(flat(star({1.38f, 0}, 0.2f, 0.05f, 4), kWhite));
    return a;
}

eng::VectorArt wistaraFlower() {
    eng::VectorArt a{"Attack_WistaraFlower", {}};
    a.add(flat(circle({0, 0}, 0.42f, 24), Color::hex(0xffd0e6, 0.35f)));
    for (int i = 0; i < 6; ++i) {
        // Petals stand 60 degrees apart, the first straight up. The second is at 150 degrees, with
        // its centre at about (-0.147, 0.085).
        float ang = (90.0f + 60.0f * float(i)) * eng::kDegToRad;
        Vec2 c{std::cos(ang) * 0.17f, std::sin(ang) * 0.17f};
        // The ellipse is turned to the same angle as its offset, so its long axis points outwards.
        // As its half-length equals the offset of 0.17, each petal runs from the flower's centre
        // out to 0.34.
        a.add(paint(transformed(ellipse({0, 0}, 0.17f, 0.1f, 14),
                                eng::Affine::trs(c, 90.0f + 60.0f * float(i), {1, 1})),
                    i % 2 ? Color::hex(0xff7fb0) : Color::hex(0xffa8cc), kThin, 0.2f,
                    kCharacterShade));
    }
    // Comes after the petals to cover the point where their inner ends meet.
    a.add(paint(circle({0, 0}, 0.11f, 16), Color::hex(0xffe066), kThin, 0.2f, kCharacterShade));
    a.add(paint(ellipse({0.3f, -0.2f}, 0.12f, 0.05f, 12), Color::hex(0x6fc24a), kThin, 0.1f,
                kCharacterShade));
    return a;
}

eng::SpriteRef unitSprite(const eng::VectorArt& a) {
    // Particle pictures are drawn one unit across: fit the art's box into it.
    eng::Bounds b = a.bounds();
    eng::Vec2 size = b.size();
    // Dividing by the longer side keeps the proportions: a box of 2 by 1 becomes 1 by 0.5. The art
    // must have some extent, as that side is the divisor.
    float s = 1.0f / std::max(size.x, size.y);
    eng::Vec2 c = b.center();
    eng::VectorArt fitted;
    // append copies shapes only, so the name has to be carried over by hand.
    fitted.name = a.name;
    // Scaling applies before the move, so the offset is the scaled centre and the box ends up
    // centred on the origin. Outline widths shrink or grow by the same factor.
    append(fitted, a, eng::Affine::trs({-c.x * s, -c.y * s}, 0, {s, s}));
    return eng::Sprite::create(std::move(fitted));
}

// Each case names the picture and adds its shapes in whatever size is handy. The final fit brings
// them to one unit, so only proportions within a case matter, outline widths included.
eng::SpriteRef buildParticle(ParticleArt which) {
    eng::VectorArt a;
    switch (which) {
    case ParticleArt::CorvaineFlame: {
        a.name = "Particle_CorvaineFlame";
        // Two mirrored curves, broad near the base and meeting in a point at the top.
        eng::VectorShape f = flat(Path({0, -0.5f})
                                      .cubic({0.5f, -0.5f}, {0.35f, 0.05f}, {0.0f, 0.5f})
                                      .cubic({-0.35f, 0.05f}, {-0.5f, -0.5f}, {0, -0.5f})
                                      .done(),
                                  Color::hex(0xff7a1a));
        // From yellow at the base to a slightly transparent red at the tip, so the flame thins out
        // upwards.
        f.gradient = eng::VectorGradient{
            {0, -0.5f}, {0, 0.5f}, Color::hex(0xffe066), Color::hex(0xff3a1a, 0.85f)};
        a.add(f);
        // A paler core of the same form, ending at 0.12, well below the outer tip at 0.5.
        a.add(flat(Path({0, -0.45f})
                       .cubic({0.25f, -0.45f}, {0.18f, -0.1f}, {0.0f, 0.12f})
                       .cubic({-0.18f, -0.1f}, {-0.25f, -0.45f}, {0, -0.45f})
                       .done(),
                   Color::hex(0xfff6c0)));
        break;
    }
    case ParticleArt::CorvaineEmber:
        a.name = "Particle_CorvaineEmber";
        a.add(flat(star({0, 0}, 0.5f, 0.16f, 4), Color::hex(0xffd24a)));
        a.add(flat(circle({0, 0}, 0.16f, 10), kWhite));
        break;
    case ParticleArt::SelvarinNote:
        a.name = "Particle_SelvarinNote";
        // The note's head is tilted by 20 degrees and reaches x = 0.1 or so, far enough to overlap
        // the stem, which starts at 0.04.
        a.add(paint(transformed(ellipse({0, 0}, 0.2f, 0.14f, 16),
                                eng::Affine::trs({-0.1f, -0.32f}, 20, {1, 1})),
                    Color::hex(0xffe23a), 0.06f, 0.2f, kCharacterShade));
        a.add(paint(roundedRect({0.04f, -0.3f}, {0.12f, 0.45f}, 0.03f), Color::hex(0xffe23a), 0.06f,
                    0, kCharacterShade));
        a.add(paint(Path({0.08f, 0.45f})
                        .quad({0.4f, 0.3f}, {0.3f, 0.0f})
                        .quad({0.3f, 0.2f}, {0.1f, 0.25f})
                        .done(),
                    Color::hex(0xffe23a), 0.06f, 0, kCharacterShade));
        break;
    case ParticleArt::SelvarinNotes:
        a.name = "Particle_SelvarinNotes";
        for (float x : {-0.3f, 0.25f})
            a.add(paint(transformed(ellipse({0, 0}, 0.17f, 0.12f, 16),
                                    eng::Affine::trs({x, -0.3f}, 20, {1, 1})),
                        Color::hex(0xff5fa8), 0.06f, 0.2f, kCharacterShade));
        // Each stem starts 0.11 to the right of its head's centre: -0.3 gives -0.19 and 0.25 gives
        // 0.36. Change both lists together.
        for (float x : {-0.19f, 0.36f})
            a.add(paint(roundedRect({x, -0.3f}, {x + 0.07f, 0.36f}, 0.02f), Color::hex(0xff5fa8),
                        0.06f, 0, kCharacterShade));
        // The slanted beam spans the stems' outer edges, from -0.19 to 0.43, the latter being the
        // right stem plus its width of 0.07. It comes last to cover their tops.
        a.add(paint({{-0.19f, 0.24f}, {0.43f, 0.36f}, {0.43f, 0.5f}, {-0.19f, 0.38f}},
                    Color::hex(0xff5fa8), 0.06f, 0, kCharacterShade));
        break;
    case ParticleArt::VesperinSpray:
        a.name = "Particle_VesperinSpray";
        a.add(paint(Path({0, 0.5f})
                        .cubic({0.1f, 0.2f}, {0.35f, 0.0f}, {0.3f, -0.2f})
                        .cubic({0.25f, -0.55f}, {-0.25f, -0.55f}, {-0.3f, -0.2f})
                        .cubic({-0.35f, 0.0f}, {-0.1f, 0.2f}, {0, 0.5f})
                        .done(),
                    Color::hex(0x6fd8ff), 0.06f, 0.3f, kCharacterShade));
        a.add(flat(ellipse({-0.1f, -0.15f}, 0.07f, 0.11f, 10), kWhite.withAlpha(0.85f)));
        break;
    case ParticleArt::VesperinBubble:
        a.name = "Particle_VesperinBubble";
        a.add(outlined(circle({0, 0}, 0.45f, 24), Color::hex(0xbff3ff, 0.25f), Color::hex(0xe8fcff),
                       0.08f));
        // A short arc from 100 to 160 degrees, the upper left of the rim, gives the bubble its
        // shine.
        a.add(stroke(arc({0, 0}, 0.3f, 0.3f, 100, 160, 8), 0.08f, kWhite));
        break;
    case ParticleArt::DustPuff:
        a.name = "Particle_DustPuff";
        // Seven hand-placed points become a closed outline of 35, at five steps per span, which
        // gives the rounded puff.
        a.add(flat(smooth({{-0.5f, -0.2f},
                           {-0.35f, 0.2f},
                           {-0.05f, 0.45f},
                           {0.3f, 0.3f},
                           {0.5f, 0.0f},
                           {0.3f, -0.3f},
                           {-0.1f, -0.35f}},
                          5),
                   Color::hex(0xf4ead8)));
        // A darker patch along the lower edge stands in for the shading, since a flat fill brings
        // no gradient.
        a.add(flat(
            smooth(
                {{-0.3f, -0.25f}, {0.1f, -0.1f}, {0.4f, -0.15f}, {0.25f, -0.3f}, {-0.05f, -0.34f}},
                4),
            Color::hex(0xd8c7a8)));
        break;
    case ParticleArt::Sparkle:
        a.name = "Particle_Sparkle";
        a.add(flat(star({0, 0}, 0.5f, 0.1f, 4), kWhite));
        // Turned by 45 degrees, so the shorter yellow rays fall between the long white ones.
        a.add(flat(star({0, 0}, 0.3f, 0.08f, 4, 45), Color::hex(0xfff3a0)));
        break;
    }
    return unitSprite(a);
}

} // namespace

const AttackPicture& attackPicture(AttackObject which) {
    // One slot for each of the twelve attack objects handled below; a new one needs a larger array
    // as well as a case. The array is static and never resizes, so returned references stay valid
    // between calls.
    static std::array<AttackPicture, 12> cache;
    size_t i = size_t(which);
    // A negative value becomes a huge index in the conversion, so this check catches it too. Such
    // a request is logged and gets the picture in the first slot.
    if (i >= cache.size()) {
        eng::Log::error("character art: unknown attack object " + std::to_string(int(which)));
        i = 0;
    }
    // The sprite doubles as the mark that a slot is filled: a picture is built on its first
    // request and reused afterwards.
    if (!cache[i].sprite) {
        eng::VectorArt art;
        switch (AttackObject(i)) {
        case AttackObject::QuillonStar:
            art = quillonStar();
            break;
        case AttackObject::DravinaBullet:
            art = dravinaBullet();
            break;
        case AttackObject::DravinaCartridge:
            art = dravinaCartridge();
            break;
        case AttackObject::BellamorBlade:
            art = bellamorBlade();
            break;
        case AttackObject::VesperinWave:
            art = vesperinWave();
            break;
        case AttackObject::TamsoriaShuriken:
            art = tamsoriaShuriken();
            break;
        case AttackObject::IxarraBlast:
            art = ixarraBlast();
            break;
        case AttackObject::DrumorahBlast:
            art = drumorahBlast();
            break;
        case AttackObject::HestrelSickle:
            art = hestrelSickle();
            break;
        case AttackObject::GalvessaBomb:
            art = galvessaBomb();
            break;
        case AttackObject::ZephrineLaser:
            art = zephrineLaser();
            break;
        case AttackObject::WistaraFlower:
            art = wistaraFlower();
            break;
        }
        cache[i].sprite = eng::Sprite::create(std::move(art));
        // The art has been moved away by now, so the size is read from the finished sprite.
        cache[i].size = cache[i].sprite->bounds().size();
    }
    return cache[i];
}

eng::SpriteRef particleArt(ParticleArt which) {
    static std::array<eng::SpriteRef, 8> cache;
    size_t i = size_t(which);
    if (i >= cache.size()) {
        eng::Log::error("character art: unknown particle picture " + std::to_string(int(which)));
        // An unknown particle shows as a sparkle after the error is logged, so callers still get a
        // picture. The array has to grow with the particle list, or new entries end up here.
        i = size_t(ParticleArt::Sparkle);
    }
    // Built once on first use; later calls hand out the same cached sprite.
    if (!cache[i]) cache[i] = buildParticle(ParticleArt(i));
    return cache[i];
}

} // namespace content::art
