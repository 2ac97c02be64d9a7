// The point star and the friend crystal.
#include "content/art/world/FigureRig.h"
#include "content/art/world/WorldArtBuild.h"

namespace content::art::world::build {

using namespace kit;
using eng::Curve;

namespace {

constexpr Color h(unsigned rgb) {
    return Color::hex(rgb);
}

} // namespace

// The shapes stack in the order they are added: the outlined body, a paler inner star nudged up
// and left, then a small white highlight. Changing the order would hide the smaller ones.
eng::VectorArt pointStar() {
    eng::VectorArt a;
    a.name = "PointStar";
    const float r = kPointStarSize * 0.5f;
    // With r = 0.5 the star's points are placed at 0.5 - 0.035 = 0.465, and the outer half of the
    // line fills the rest.
    const float line = 0.07f;
    // The outline's outer edge lands on the star's size.
    eng::VectorShape body =
        paint(star({0, 0}, r - line * 0.5f, r * 0.46f), h(0xffd93b), line, 0.0f, kWorldShade);
    body.gradient = eng::VectorGradient{{0, r}, {0, -r}, h(0xfff06a), h(0xf29a1e)};
    a.add(body);
    a.add(flat(star({-0.03f, 0.04f}, r * 0.55f, r * 0.25f), h(0xfff7b8)));
    a.add(flat(ellipse({-0.12f, 0.14f}, 0.07f, 0.045f, 10), h(0xffffff)));
    return a;
}

EnemyArt friendCrystal() {
    FigureRig rig("FriendCrystal", 1.0f);
    const float L = 0.065f;
    const Color pink = h(0xff7ad9), cyan = h(0x6ef2ff), light = h(0xfff4ff);
    const float cy = kFriendCrystalGemCentre.y;
    const float hw = kFriendCrystalGemSize.x * 0.5f, hh = kFriendCrystalGemSize.y * 0.5f;
    rig.bone("root", "", {0, 0});
    rig.bone("gem", "root", {0, cy});
    // The gem's bob carries the glint along, because this bone is a child of "gem". Its position
    // must match the centre of the star drawn for it below, or the scale and rotation keys would
    // swing the star around instead of turning it in place.
    rig.bone("glint", "gem", {-0.18f, cy + 0.35f});

    eng::VectorArt base;
    base.add(flat(ellipse({0, 0.08f}, 0.7f, 0.16f, 24), cyan.withAlpha(0.35f)));
    base.add(flat(ellipse({0, 0.08f}, 0.42f, 0.09f, 20), light.withAlpha(0.7f)));
    rig.part("root", "pedestal", base);

    eng::VectorArt gem;
    // The two translucent glow discs go in first so that they lie behind the gem.
    gem.add(flat(circle({0, cy}, 0.95f, 32), pink.withAlpha(0.16f)));
    gem.add(flat(circle({0, cy}, 0.72f, 32), light.withAlpha(0.18f)));
    // A long faceted gem: a top point, shoulders, a waist, the lower point.
    float top = cy + hh - L * 0.5f, bottom = cy - hh + L * 0.5f, shoulder = cy + hh * 0.42f,
          waist = cy - hh * 0.15f;
    float w = hw - L * 0.5f;
    // Clockwise from the top point. With the gem's centre at 1.35 and its half height 0.85, top is
    // 2.1675, shoulder 1.707, waist 1.2225 and bottom 0.5325.
    Points outline{{0, top},    {w, shoulder},       {w * 0.92f, waist},
                   {0, bottom}, {-w * 0.92f, waist}, {-w, shoulder}};
    eng::VectorShape body = paint(outline, pink, L, 0, kWorldShade);
    body.gradient = eng::VectorGradient{{-w, top}, {w, bottom}, h(0x9ff6ff), h(0xd04ac8)};
    gem.add(body);
    // The facets reuse the outline's corners and meet at one inner point, 0.12 below the
    // shoulders, so a change to the outline's proportions carries over to them.
    gem.add(flat({{0, top}, {w, shoulder}, {0, shoulder - 0.12f}}, tint(cyan, 0.45f)));
    gem.add(flat({{0, top}, {0, shoulder - 0.12f}, {-w, shoulder}}, tint(cyan, 0.75f)));
    gem.add(flat({{-w * 0.92f, waist}, {0, shoulder - 0.12f}, {0, bottom}}, pink.withAlpha(0.55f)));
    gem.add(stroke({{-w, shoulder}, {0, shoulder - 0.12f}, {w, shoulder}}, 0.03f,
                   h(0xffffff).withAlpha(0.8f)));
    gem.add(
        stroke({{0, shoulder - 0.12f}, {0, bottom + 0.05f}}, 0.025f, h(0xffffff).withAlpha(0.5f)));
    rig.part("gem", "gem", gem);

    eng::VectorArt glint;
    glint.add(flat(star({-0.18f, cy + 0.35f}, 0.2f, 0.045f, 4), h(0xffffff)));
    rig.part("glint", "glint", glint);

    // Each track ends on the value it starts with, so the 1.6 second loop wraps without a jump.
    eng::Animation& idle = rig.animation("Idle", 1.6f);
    idle.translate("gem")
        .key(0, {0, 0}, Curve::EaseInOut)
        .key(0.8f, {0, 0.14f}, Curve::EaseInOut)
        .key(1.6f, {0, 0});
    idle.scale("glint")
        .key(0, {0.4f, 0.4f})
        .key(0.3f, {1.2f, 1.2f}, Curve::EaseOut)
        .key(0.7f, {0.3f, 0.3f})
        .key(1.6f, {0.4f, 0.4f});
    idle.rotate("glint").key(0, 0).key(0.3f, 30, Curve::EaseOut).key(1.6f, 0);
    // The pedestal is dimmest at 0.8 s, when the gem is at its highest. It hangs on "root", so it
    // stays on the floor while the gem floats.
    idle.color("pedestal")
        .key(0, {1, 1, 1, 1}, Curve::EaseInOut)
        .key(0.8f, {1, 1, 1, 0.6f}, Curve::EaseInOut)
        .key(1.6f, {1, 1, 1, 1});
    return rig.finish(kFriendCrystalGemSize, 0);
}

} // namespace content::art::world::build
