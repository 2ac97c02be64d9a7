// Hit effects, the crystal's opening flash and the magical-mode sparkle, as particle systems
// with small white pictures that the particles' colours tint. Hits are over in well under half a
// second and no bigger than an enemy, so they mark the moment without hiding the party.
#include "content/art/ArtKit.h"
#include "content/art/world/WorldArtBuild.h"

namespace content::art::world::build {

using namespace kit;
using eng::ColorGradient;
using eng::ParticleSettings;
using eng::ValueCurve;

namespace {

// Leaves a colour opaque unless an alpha is given; the dust puffs pass 0.8 and the end of the
// slash gradient passes 0.
constexpr Color h(unsigned rgb, float alpha = 1) {
    return Color::hex(rgb, alpha);
}
constexpr Color kWhite = h(0xffffff);

// Shapes go in as listed, so a later one lies over an earlier one, as the sparkle's round centre
// does over its star. The list's elements are const and are copied into the art; the finished art
// is then moved into the sprite.
eng::SpriteRef sprite(const char* name, std::initializer_list<eng::VectorShape> shapes) {
    eng::VectorArt a;
    a.name = name;
    for (const eng::VectorShape& s : shapes)
        a.add(s);
    return eng::Sprite::create(std::move(a));
}

/// Particle pictures, one unit across around their origin, white so the particles tint them.
const eng::SpriteRef& sparkleArt() {
    // A function-local static is built on the first call and shared from then on, so repeated hits
    // reuse one sprite instead of making a new one. The other picture functions work the same way.
    static const eng::SpriteRef s =
        sprite("Particle_Sparkle", {flat(star({0, 0}, 0.5f, 0.11f, 4), kWhite),
                                    flat(circle({0, 0}, 0.13f, 10), kWhite)});
    return s;
}
const eng::SpriteRef& starArt() {
    static const eng::SpriteRef s =
        sprite("Particle_Star", {flat(star({0, 0}, 0.5f, 0.24f), kWhite)});
    return s;
}
const eng::SpriteRef& ringArt() {
    static const eng::SpriteRef s = [] {
        Points outer = circle({0, 0}, 0.5f, 40);
        eng::VectorShape ring = stroke(outer, 0.1f, kWhite);
        // Joins the last of the 40 points back to the first; left open, the line could show a gap
        // there.
        ring.closed = true;
        return sprite("Particle_Ring", {ring});
    }();
    return s;
}
const eng::SpriteRef& slashArt() {
    static const eng::SpriteRef s = [] {
        // A crescent: the outer arc and a thinner inner one, tapering to points.
        Points p = arc({0, 0}, 0.5f, 0.5f, -70, 70, 20);
        // The inner arc runs backwards, from 65 to -65 degrees, so its points carry on from where
        // the outer arc ended at 70. Run the same way as the outer arc, the joined outline would
        // cross itself. At the middle the outer edge is at x = 0.5 and the inner at -0.12 + 0.42 =
        // 0.30, which makes the blade 0.2 thick.
        Points inner = arc({-0.12f, 0}, 0.42f, 0.36f, 65, -65, 18);
        p.insert(p.end(), inner.begin(), inner.end());
        return sprite("Particle_Slash", {flat(p, kWhite)});
    }();
    return s;
}
const eng::SpriteRef& shardArt() {
    static const eng::SpriteRef s =
        sprite("Particle_Shard", {flat({{0, 0.5f}, {0.2f, 0}, {0, -0.5f}, {-0.2f, 0}}, kWhite)});
    return s;
}

// Base settings for the effects that play once: the whole count is emitted in a single burst at
// time 0 and nothing follows. Callers then set speed, size, art and colours on the returned copy.
// How long the effect is seen depends on the lifetime range, which in each use here is longer than
// the 0.05 duration.
ParticleSettings oneShot(float lifetimeMin, float lifetimeMax, int count) {
    ParticleSettings s;
    s.looping = false;
    s.duration = 0.05f;
    s.rateOverTime = 0;
    s.bursts = {{0, count}};
    s.lifetime = {lifetimeMin, lifetimeMax};
    // The cap equals the burst, so no particle of it is cut off; a count of zero still gives a cap
    // of 1.
    s.maxParticles = std::max(count, 1);
    return s;
}

/// A soft flash at the centre: a bright spot that grows a little and fades at once.
EffectPart flash(float size, float lifetime, Color c) {
    ParticleSettings s = oneShot(lifetime, lifetime, 1);
    s.speed = 0;
    s.size = size;
    // The start colour stays white because the tint comes from the gradient below: white first,
    // then c at 30% of the life, then c faded out. Putting c here as well would tint the white
    // start.
    s.startColor = s.startColorAlt = kWhite;
    s.colorOverLifetime = ColorGradient({{0, kWhite}, {0.3f, c}, {1, c.withAlpha(0)}});
    // With hitBlue's size of 2.0 the spot starts at 1.2, reaches 2.2 after 0.042 of its 0.14
    // seconds and ends at 2.4.
    s.sizeOverLifetime = ValueCurve({{0, 0.6f}, {0.3f, 1.1f}, {1, 1.2f}});
    return {"Flash", {0, 0}, {1, 1}, s};
}

/// A ring that widens and thins out.
EffectPart ring(float size, float lifetime, Color c, eng::Vec2 scale = {1, 1}) {
    ParticleSettings s = oneShot(lifetime, lifetime, 1);
    s.speed = 0;
    s.size = size;
    s.art = ringArt();
    // The reverse of flash: the tint sits in the start colour and the gradient changes nothing but
    // the alpha.
    s.startColor = s.startColorAlt = c;
    s.colorOverLifetime =
        ColorGradient({{0, kWhite}, {0.6f, kWhite.withAlpha(0.6f)}, {1, kWhite.withAlpha(0)}});
    // A ring of size 1.6 opens at 0.56, is 1.36 wide halfway through and ends at its full 1.6.
    s.sizeOverLifetime = ValueCurve({{0, 0.35f}, {0.5f, 0.85f}, {1, 1.0f}});
    return {"Ring", {0, 0}, scale, s};
}

std::vector<EffectPart> hitBlue() {
    std::vector<EffectPart> parts;
    parts.push_back(flash(2.0f, 0.14f, h(0x6fd2ff)));

    ParticleSettings slash = oneShot(0.2f, 0.2f, 1);
    slash.speed = 0;
    slash.size = 2.4f;
    // A range rather than one angle, so repeated slashes need not look identical.
    slash.rotation = {-40, -25};
    slash.art = slashArt();
    slash.startColor = h(0xe6fbff);
    slash.startColorAlt = h(0xbff0ff);
    slash.colorOverLifetime =
        ColorGradient({{0, kWhite}, {0.5f, h(0x8fe0ff)}, {1, h(0x3f9fff, 0)}});
    slash.sizeOverLifetime = ValueCurve({{0, 0.7f}, {0.4f, 1.05f}, {1, 1.15f}});
    parts.push_back({"Slash", {0, 0}, {1, 1}, slash});

    // Sparks leave fast in all directions and drag then slows them, which keeps the burst compact.
    // They are given no fade here; they shrink to 30% of their size. Their 0.34 second upper limit
    // is the longest life in this effect.
    ParticleSettings sparks = oneShot(0.22f, 0.34f, 10);
    sparks.speed = {6, 11};
    sparks.spread = 360;
    sparks.drag = 4;
    sparks.size = {0.22f, 0.42f};
    sparks.rotation = {0, 90};
    sparks.angularVelocity = {-240, 240};
    sparks.art = sparkleArt();
    sparks.startColor = kWhite;
    sparks.startColorAlt = h(0x7fd8ff);
    sparks.sizeOverLifetime = ValueCurve({{0, 1}, {1, 0.3f}});
    parts.push_back({"Sparks", {0, 0}, {1, 1}, sparks});

    parts.push_back(ring(1.6f, 0.24f, h(0x9fe4ff)));
    return parts;
}

std::vector<EffectPart> hitPink() {
    std::vector<EffectPart> parts;
    parts.push_back(flash(1.7f, 0.12f, h(0xff8fc8)));

    ParticleSettings burst = oneShot(0.32f, 0.46f, 8);
    burst.speed = {4, 8};
    // Stars start upwards in a wide fan and gravity bends them back down. Under gravity alone, one
    // sent straight up at 4 turns after 4 / 18 = 0.22 seconds, while one at 8 needs 0.44, about
    // its whole life. Changing speed, gravity or lifetime alone therefore changes how much of the
    // fall is seen.
    burst.direction = 90;
    burst.spread = 150;
    burst.gravity = {0, -18};
    burst.size = {0.3f, 0.46f};
    burst.angularVelocity = {-360, 360};
    burst.art = starArt();
    burst.startColor = h(0xff6fb4);
    burst.startColorAlt = h(0xffc4e4);
    burst.colorOverLifetime =
        ColorGradient({{0, kWhite}, {0.7f, kWhite}, {1, kWhite.withAlpha(0)}});
    burst.sizeOverLifetime = ValueCurve({{0, 1}, {1, 0.5f}});
    parts.push_back({"Stars", {0, 0}, {1, 1}, burst});

    // The squash: a flat ring and a puff of dust along the ground.
    parts.push_back(ring(2.0f, 0.26f, h(0xffa8d8), {1, 0.35f}));
    ParticleSettings dust = oneShot(0.3f, 0.42f, 8);
    dust.speed = {3.5f, 6};
    dust.spread = 360;
    dust.drag = 5;
    dust.size = {0.45f, 0.7f};
    dust.startColor = h(0xffffff, 0.8f);
    dust.startColorAlt = h(0xffe0f0, 0.8f);
    dust.sizeOverLifetime = ValueCurve({{0, 0.6f}, {1, 1.2f}});
    // The part's 0.3 vertical scale flattens the full-circle spread, so the puffs run sideways
    // along the ground instead of forming a ball; the ring above is flattened to 0.35 for the same
    // reason.
    parts.push_back({"Dust", {0, -0.2f}, {1, 0.3f}, dust});
    return parts;
}

std::vector<EffectPart> crystalOpen() {
    std::vector<EffectPart> parts;
    parts.push_back(flash(3.0f, 0.22f, h(0x9ff6ff)));
    parts.push_back(ring(3.2f, 0.4f, h(0xffc4f0)));

    ParticleSettings shards = oneShot(0.4f, 0.6f, 12);
    shards.speed = {3.5f, 6};
    shards.spread = 360;
    shards.gravity = {0, -12};
    shards.drag = 2;
    shards.size = {0.3f, 0.5f};
    // A full turn of starting angles keeps the long shards from lining up; the spin range covers
    // both directions.
    shards.rotation = {0, 360};
    shards.angularVelocity = {-420, 420};
    shards.art = shardArt();
    shards.startColor = h(0xff7ad9);
    shards.startColorAlt = h(0x6ef2ff);
    shards.colorOverLifetime =
        ColorGradient({{0, kWhite}, {0.75f, kWhite}, {1, kWhite.withAlpha(0)}});
    parts.push_back({"Shards", {0, 0}, {1, 1}, shards});

    ParticleSettings glints = oneShot(0.5f, 0.8f, 8);
    // Glints start within a circle of radius 1 instead of at the centre, and move slowly, so they
    // twinkle around the opening. Living up to 0.8 seconds, they outlast the other parts.
    glints.shape = eng::EmitShape::Circle;
    glints.radius = 1.0f;
    glints.speed = {0.5f, 1.5f};
    glints.spread = 40;
    glints.size = {0.3f, 0.5f};
    glints.art = sparkleArt();
    glints.startColor = h(0xfff3a0);
    glints.startColorAlt = kWhite;
    // Size alone brings a glint in and out: from nothing to full at 30% of its life and back to
    // nothing. The constant white gradient leaves the start colour as it is.
    glints.sizeOverLifetime = ValueCurve({{0, 0}, {0.3f, 1}, {1, 0}});
    glints.colorOverLifetime = ColorGradient::constant(kWhite);
    parts.push_back({"Glints", {0, 0}, {1, 1}, glints});
    return parts;
}

// Unlike the others this effect loops, so whoever plays it has to end it. It builds its settings
// from scratch because oneShot turns looping and steady emission off.
std::vector<EffectPart> magicalSparkle() {
    std::vector<EffectPart> parts;
    ParticleSettings glints;
    glints.looping = true;
    glints.duration = 1;
    glints.rateOverTime = 24;
    // At 24 a second and at most 0.9 seconds of life, about 22 glints are alive at once, well
    // under the cap. Raising the rate or the lifetime needs this product checked again. The trail
    // has 14 x 0.7, about 10, against 30.
    glints.maxParticles = 60;
    // Particles in world space stay where they were emitted when the emitter moves, so a moving
    // character leaves them behind.
    glints.space = eng::SimulationSpace::World;
    glints.shape = eng::EmitShape::Box;
    glints.boxSize = {2.2f, 2.2f};
    glints.lifetime = {0.5f, 0.9f};
    glints.speed = {0.4f, 1.2f};
    glints.spread = 60;
    glints.size = {0.18f, 0.4f};
    glints.art = sparkleArt();
    glints.startColor = h(0xffe66a);
    glints.startColorAlt = h(0xfff0ff);
    glints.sizeOverLifetime = ValueCurve({{0, 0}, {0.3f, 1}, {1, 0}});
    glints.colorOverLifetime = ColorGradient::constant(kWhite);
    // Lifting the 2.2 high box by 1.1 puts its lower edge at the effect's origin, so the glints
    // cover the space from there up to 2.2.
    parts.push_back({"Glints", {0, 1.1f}, {1, 1}, glints});

    ParticleSettings trail;
    trail.looping = true;
    trail.duration = 1;
    trail.rateOverTime = 14;
    trail.maxParticles = 30;
    trail.space = eng::SimulationSpace::World;
    trail.shape = eng::EmitShape::Box;
    trail.boxSize = {0.8f, 0.4f};
    trail.lifetime = {0.5f, 0.7f};
    trail.speed = {0.2f, 0.6f};
    trail.spread = 90;
    trail.size = {0.22f, 0.34f};
    trail.angularVelocity = {-180, 180};
    trail.art = starArt();
    trail.startColor = h(0xd8b4ff);
    trail.startColorAlt = h(0xffb4e6);
    trail.colorOverLifetime =
        ColorGradient({{0, kWhite}, {0.6f, kWhite.withAlpha(0.8f)}, {1, kWhite.withAlpha(0)}});
    trail.sizeOverLifetime = ValueCurve({{0, 1}, {1, 0.4f}});
    parts.push_back({"Trail", {0, 0.3f}, {1, 1}, trail});
    return parts;
}

} // namespace

// Each call builds a new list that the caller may alter freely, while the sprites inside are
// shared. The switch has no default, so a compiler can warn when a new effect is not handled; a
// value outside the cases gives an empty list.
std::vector<EffectPart> effect(Effect which) {
    switch (which) {
    case Effect::HitBlue:
        return hitBlue();
    case Effect::HitPink:
        return hitPink();
    case Effect::CrystalOpen:
        return crystalOpen();
    case Effect::MagicalSparkle:
        return magicalSparkle();
    }
    return {};
}

} // namespace content::art::world::build
