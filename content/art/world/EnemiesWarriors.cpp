// The armed two-legged kinds: goblin swordsman, orc, minotaur, skeleton knight, living armour
// and heavy knight. All share the biped bones ("hip", "legF", "legB", "body", "head", "armF",
// "armB") and bipedWalk; the front arm (+x side) holds the weapon.
#include "content/art/world/EnemyKinds.h"

namespace content::art::world::enemies {

using namespace kit;
using eng::Curve;

namespace {

// Being constexpr, this lets kWhite below be a compile-time constant.
constexpr Color h(unsigned rgb) {
    return Color::hex(rgb);
}
constexpr Color kWhite = h(0xffffff);

/// The biped bones for a figure whose hips are at `hipY`, shoulders at `shoulderY` (half apart
/// by `shoulderX`) and neck at `neckY`.
void bipedBones(FigureRig& rig, float hipY, float legX, float shoulderY, float shoulderX,
                Vec2 neck) {
    // Parents are created before their children. All pivots are positions in the figure, not
    // offsets from the parent. Body and hip share one pivot, yet the legs hang from the hip, so a
    // turn of the body swings head and arms while the feet keep their stance.
    rig.bone("root", "", {0, 0});
    rig.bone("hip", "root", {0, hipY});
    rig.bone("legF", "hip", {legX, hipY});
    rig.bone("legB", "hip", {-legX, hipY});
    rig.bone("body", "hip", {0, hipY});
    rig.bone("head", "body", neck);
    rig.bone("armF", "body", {shoulderX, shoulderY});
    rig.bone("armB", "body", {-shoulderX, shoulderY});
}

/// A leg from the hip down to a boot on the ground.
eng::VectorArt leg(Vec2 hip, float width, Color cloth, Color boot, float line) {
    eng::VectorArt a;
    // The ankle stays at y = 0.1 whatever the hip height, so the boot has to reach that high to
    // hide it: its height is 1.5 widths, 0.105 for the goblin's 0.07. The boot extends 1.6 widths
    // ahead of the ankle but 1.1 behind it, so the toe points to +x.
    Vec2 ankle{hip.x + 0.02f, 0.1f};
    a.add(limb(hip, ankle, width, width * 0.85f, cloth, line));
    a.add(paint(roundedRect({ankle.x - width * 1.1f, 0.0f}, {ankle.x + width * 1.6f, width * 1.5f},
                            width * 0.6f, 3),
                boot, line, 0.2f, kWorldShade));
    return a;
}

/// A sword from the hand along `dir`: grip, cross guard, blade with a bright edge.
void sword(eng::VectorArt& a, Vec2 hand, Vec2 dir, float length, float width, Color blade,
           Color guard, float line) {
    // `dir` is not normalised, so it should have a length of about 1, or grip and blade stretch
    // with it. `n` is `dir` turned a quarter counter-clockwise and gives the sword its breadth.
    // For the goblin, with width 0.065 and length 0.5, the guard `g` is 0.078 from the hand and
    // the tip 0.578, near {0.61, 0.96}.
    Vec2 n{-dir.y, dir.x};
    Vec2 g = hand + dir * (width * 1.2f);
    Vec2 tip = g + dir * length;
    // The grip starts 1.5 widths behind the hand and runs on to the guard, so a fist drawn over it
    // later has handle on both sides.
    a.add(paint({hand - dir * (width * 1.5f) - n * (width * 0.3f),
                 hand - dir * (width * 1.5f) + n * (width * 0.3f), g + n * (width * 0.3f),
                 g - n * (width * 0.3f)},
                h(0x5a3a28), line, 0.1f, kWorldShade));
    // The blade keeps its full width until 1.2 widths before the tip, then narrows to a point. The
    // bright strip that follows lies 0.05 to 0.35 widths from the middle on the `n` side, which
    // keeps it inside the blade's edge at 0.5.
    a.add(paint({g - n * (width * 0.5f), g + n * (width * 0.5f),
                 tip - dir * (width * 1.2f) + n * (width * 0.5f), tip,
                 tip - dir * (width * 1.2f) - n * (width * 0.5f)},
                blade, line, 0.25f, kWorldShade));
    a.add(flat({g + n * (width * 0.05f), g + n * (width * 0.35f),
                tip - dir * (width * 1.3f) + n * (width * 0.35f), tip - dir * (width * 0.5f)},
               tint(blade, 0.6f)));
    // The guard goes in last to cover the line where grip and blade meet at `g`.
    a.add(paint(
        capsule(g - n * (width * 1.3f), g + n * (width * 1.3f), width * 0.28f, width * 0.28f, 4),
        guard, line, 0.2f, kWorldShade));
}

/// An arm from the shoulder to the hand with the hand on top.
eng::VectorArt arm(Vec2 shoulder, Vec2 handAt, float width, Color sleeve, Color skin, float line) {
    // The hand's radius of 1.05 widths is larger than the sleeve's end at 0.85, so it covers that
    // end. For a weapon arm, callers append this after the weapon and pass the grip's position as
    // `handAt`, so the fist closes over the handle.
    eng::VectorArt a;
    a.add(limb(shoulder, handAt, width, width * 0.85f, sleeve, line));
    a.add(paint(circle(handAt, width * 1.05f, 14), skin, line, 0.2f, kWorldShade));
    return a;
}

} // namespace

// Keys one walk cycle of length `d` on "legF", "legB", "armF", "armB", "hip" and "head"; the rig
// should have all six. Each arm swings against the leg on its own side. Each track ends on its
// starting value so the cycle can repeat. "body" is left alone, which lets callers add their own
// roll to it.
void bipedWalk(eng::Animation& w, float d, float legSwing, float armSwing, float bob, float nod) {
    w.rotate("legF")
        .key(0, legSwing, Curve::EaseInOut)
        .key(d * 0.5f, -legSwing, Curve::EaseInOut)
        .key(d, legSwing);
    w.rotate("legB")
        .key(0, -legSwing, Curve::EaseInOut)
        .key(d * 0.5f, legSwing, Curve::EaseInOut)
        .key(d, -legSwing);
    w.rotate("armF")
        .key(0, -armSwing, Curve::EaseInOut)
        .key(d * 0.5f, armSwing, Curve::EaseInOut)
        .key(d, -armSwing);
    w.rotate("armB")
        .key(0, armSwing, Curve::EaseInOut)
        .key(d * 0.5f, -armSwing, Curve::EaseInOut)
        .key(d, armSwing);
    // Two bobs per cycle, one for each step: with d = 0.8 the peaks fall at 0.2 and 0.6, when the
    // legs pass each other. A negative `bob` makes the hips sink at those moments instead, as the
    // golem and the lava giant use it.
    w.translate("hip")
        .key(0, {0, 0}, Curve::EaseOut)
        .key(d * 0.25f, {0, bob}, Curve::EaseIn)
        .key(d * 0.5f, {0, 0}, Curve::EaseOut)
        .key(d * 0.75f, {0, bob}, Curve::EaseIn)
        .key(d, {0, 0});
    // The nod runs once per cycle, half as often as the bob, and starts at `nod` together with the
    // front leg's full swing.
    w.rotate("head")
        .key(0, nod, Curve::EaseInOut)
        .key(d * 0.5f, -nod, Curve::EaseInOut)
        .key(d, nod);
}

// Adds a looping swing of `a` to either side on one bone's rotation, with keys a quarter of
// `cycle` apart. `start` is the share of the cycle to skip at the beginning, so several parts can
// use the same cycle without moving together.
void sway(eng::Animation& w, const std::string& bone, float cycle, float a, float start) {
    auto& t = w.rotate(bone);
    float q = cycle * 0.25f;
    const float vals[4] = {0, a, 0, -a};
    // Rounds `start` to the nearest quarter: 0.25 gives 1, 0.75 gives 3, and 0.9 gives 4, which
    // wraps to 0. Pass zero or more, since a negative shift would index before `vals`.
    int shift = int(start * 4.0f + 0.5f) % 4;
    // Five keys for four values: the fifth wraps round to the first, which closes the loop. With a
    // = 10 and shift 1 the keys are 10, 0, -10, 0, 10.
    for (int i = 0; i <= 4; ++i)
        t.key(q * float(i), vals[(i + shift) % 4], Curve::EaseInOut);
}

// Builds the goblin from back to front: far arm and leg, torso, near leg, head, sword arm. The art
// uses the same space as the pivots, so the shoulder given to arm() repeats the arm bone's {0.16,
// 0.6} and the hip given to leg() repeats {0.08, 0.32}. Change them together or the limb turns
// about a point off its joint.
EnemyArt goblin() {
    FigureRig rig("Goblin", 1.25f);
    const float L = rig.line(), T = rig.thin();
    const Color skin = h(0xa8d44a), tunic = h(0x8a5a3a), pants = h(0x6a4a3a), boot = h(0x4a3020),
                hood = h(0xd8403a);
    bipedBones(rig, 0.32f, 0.08f, 0.6f, 0.16f, {0.03f, 0.66f});

    rig.part("armB", "armBack",
             arm({-0.16f, 0.6f}, {-0.3f, 0.44f}, 0.06f, shade(skin, 0.2f, kWorldShade),
                 shade(skin, 0.2f, kWorldShade), L));
    rig.part("legB", "legBack",
             leg({-0.08f, 0.32f}, 0.07f, shade(pants, 0.2f, kWorldShade),
                 shade(boot, 0.2f, kWorldShade), L));
    eng::VectorArt body;
    body.add(
        paint(roundedRect({-0.24f, 0.28f}, {0.24f, 0.68f}, 0.1f, 3), tunic, L, 0.25f, kWorldShade));
    body.add(flat(rect({-0.23f, 0.36f}, {0.23f, 0.42f}), h(0x4a3020)));
    body.add(paint(rect({0.04f, 0.35f}, {0.12f, 0.43f}), h(0xf2c85a), T, 0.1f, kWorldShade));
    body.add(
        paint({{-0.24f, 0.68f}, {0.24f, 0.68f}, {0.18f, 0.58f}, {0.0f, 0.54f}, {-0.18f, 0.58f}},
              shade(tunic, 0.15f, kWorldShade), T, 0.1f, kWorldShade));
    rig.part("body", "tunic", body);
    rig.part("legF", "legFront", leg({0.08f, 0.32f}, 0.07f, pants, boot, L));

    eng::VectorArt head;
    // The ear goes in before the head circle, which reaches x = -0.25 and so covers the ear's base
    // at -0.18 to -0.22.
    head.add(paint({{-0.18f, 1.0f}, {-0.22f, 0.86f}, {-0.54f, 1.1f}}, skin, L, 0.2f, kWorldShade));
    head.add(flat({{-0.23f, 0.95f}, {-0.24f, 0.9f}, {-0.44f, 1.04f}}, h(0xf0a0a0)));
    head.add(paint(circle({0.05f, 0.92f}, 0.3f, 32), skin, L, 0.25f, kWorldShade));
    // The cap follows the skull at a radius of 0.31, just outside its 0.30. The arc ends at the
    // back near {-0.26, 0.95}; the extra point lifts the closing edge to about y = 1.02 there, so
    // it runs almost level across the forehead instead of slanting down to the back.
    Points cap = arc({0.05f, 0.92f}, 0.31f, 0.31f, 15, 175, 14);
    cap.push_back({-0.24f, 1.02f});
    head.add(paint(cap, hood, L, 0.2f, kWorldShade));
    head.add(paint({{-0.22f, 1.02f}, {-0.4f, 1.1f}, {-0.38f, 0.94f}}, hood, T, 0.2f, kWorldShade));
    face::eye(head, {0.18f, 0.95f}, {0.08f, 0.1f}, T, {0.4f, 0}, h(0x3a2a10));
    face::eye(head, {0.34f, 0.94f}, {0.06f, 0.085f}, T, {0.4f, 0}, h(0x3a2a10));
    head.add(stroke({{0.1f, 1.06f}, {0.24f, 1.03f}}, T * 1.3f));
    head.add(paint({{0.3f, 0.9f}, {0.34f, 0.82f}, {0.52f, 0.8f}}, tint(skin, 0.1f), T, 0.2f,
                   kWorldShade));
    face::mouth(head, {0.14f, 0.76f}, {0.36f, 0.77f}, 0.05f, T);
    head.add(
        paint({{0.3f, 0.755f}, {0.34f, 0.76f}, {0.32f, 0.72f}}, kWhite, T * 0.6f, 0, kWorldShade));
    rig.part("head", "head", head);

    eng::VectorArt front;
    // The sword's hand point and the arm's are both {0.32, 0.46} and must stay equal. The arm is
    // appended after the sword so that the fist covers the grip.
    sword(front, {0.32f, 0.46f}, {0.5f, 0.866f}, 0.5f, 0.065f, h(0xdfe6ee), h(0xf2c85a), T);
    eng::VectorArt arm1 = arm({0.16f, 0.6f}, {0.32f, 0.46f}, 0.06f, skin, skin, L);
    append(front, arm1);
    rig.part("armF", "armFront", front);

    eng::Animation& w = rig.walk(0.55f);
    // The 0.55 cycle is the shortest in this file and 28 the widest leg swing, which makes a quick
    // scurry.
    bipedWalk(w, 0.55f, 28, 22, 0.035f, 4);
    return rig.finish({0.6f, 1.15f}, 0);
}

// Builds the skeleton with its own thin legs and arms in place of leg() and arm(), but on the
// shared biped bones, so bipedWalk still applies.
EnemyArt skeletonFighter() {
    FigureRig rig("SkeletonFighter", 1.25f);
    const float L = rig.line(), T = rig.thin();
    const Color bone = h(0xf2ecd8), iron = h(0x8a8f9a), wood = h(0x9a6a3a);
    bipedBones(rig, 0.34f, 0.07f, 0.62f, 0.15f, {0.03f, 0.68f});

    eng::VectorArt back;
    back.add(
        limb({-0.15f, 0.62f}, {-0.26f, 0.46f}, 0.035f, 0.03f, shade(bone, 0.2f, kWorldShade), L));
    back.add(paint(circle({-0.28f, 0.5f}, 0.24f, 28), wood, L, 0.25f, kWorldShade));
    // The fill is fully transparent, so only the iron ring is drawn and the wood beneath it stays
    // visible.
    back.add(outlined(circle({-0.28f, 0.5f}, 0.2f, 28), Color{0, 0, 0, 0}, iron, 0.035f));
    back.add(paint(circle({-0.28f, 0.5f}, 0.07f, 12), iron, T, 0.2f, kWorldShade));
    // Four rivets, a quarter turn apart, 0.14 from the shield's centre: the first at {-0.14, 0.5},
    // the second at {-0.28, 0.64}. That radius lies between the boss at 0.07 and the ring at 0.2.
    // The centre {-0.28, 0.5} is repeated in each call, so move them all together.
    for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) {
        Vec2 p{-0.28f + 0.14f * std::cos(a * eng::kDegToRad),
               0.5f + 0.14f * std::sin(a * eng::kDegToRad)};
        back.add(flat(circle(p, 0.018f, 6), shade(iron, 0.3f, kWorldShade)));
    }
    rig.part("armB", "shieldArm", back);

    // Knee and ankle are fixed points in the art, not bones, so the whole leg swings stiffly from
    // the hip. The knee circle goes in after both bones to hide where they meet, and the foot
    // reaches 0.12 ahead of the ankle but only 0.05 behind.
    auto boneLeg = [&](Vec2 hipAt, Color c) {
        eng::VectorArt a;
        Vec2 knee{hipAt.x + 0.02f, 0.18f}, ankle{hipAt.x + 0.01f, 0.05f};
        a.add(limb(hipAt, knee, 0.035f, 0.03f, c, L));
        a.add(limb(knee, ankle, 0.03f, 0.028f, c, L));
        a.add(paint(circle(knee, 0.045f, 10), c, T, 0.1f, kWorldShade));
        a.add(paint(roundedRect({ankle.x - 0.05f, 0}, {ankle.x + 0.12f, 0.05f}, 0.02f, 2), c, L,
                    0.15f, kWorldShade));
        return a;
    };
    rig.part("legB", "legBack", boneLeg({-0.07f, 0.34f}, shade(bone, 0.2f, kWorldShade)));

    eng::VectorArt torso;
    // The spine is stroked dark at 0.06 and again in bone colour at 0.035, which leaves a rim of
    // 0.0125 on each side. The rib cage then covers its upper part.
    torso.add(stroke({{0, 0.34f}, {0, 0.66f}}, 0.06f, kInk));
    torso.add(stroke({{0, 0.34f}, {0, 0.66f}}, 0.035f, bone));
    torso.add(paint(ellipse({0.01f, 0.52f}, 0.17f, 0.14f, 20), bone, L, 0.2f, kWorldShade));
    for (float y : {0.46f, 0.52f, 0.58f})
        torso.add(stroke({{-0.12f, y}, {-0.02f, y - 0.02f}, {0.12f, y}}, T * 0.9f,
                         shade(bone, 0.5f, kWorldShade)));
    // The pelvis has a curved top that dips to y = 0.33 in the middle, just above its flat lower
    // edge at 0.32, so two hip bones stand out at the sides.
    torso.add(paint(Path({-0.13f, 0.38f})
                        .quad({0, 0.28f}, {0.13f, 0.38f}, 6)
                        .to({0.08f, 0.32f})
                        .to({-0.08f, 0.32f})
                        .done(),
                    bone, L, 0.2f, kWorldShade));
    rig.part("body", "ribs", torso);
    rig.part("legF", "legFront", boneLeg({0.07f, 0.34f}, bone));

    eng::VectorArt head;
    head.add(paint(circle({0.05f, 0.94f}, 0.26f, 30), bone, L, 0.22f, kWorldShade));
    head.add(
        paint(roundedRect({-0.02f, 0.7f}, {0.26f, 0.82f}, 0.04f, 2), bone, L, 0.2f, kWorldShade));
    for (float x : {0.04f, 0.1f, 0.16f, 0.22f})
        head.add(stroke({{x, 0.72f}, {x, 0.8f}}, T * 0.7f, shade(bone, 0.5f, kWorldShade)));
    for (Vec2 c : {Vec2{0.12f, 0.93f}, Vec2{0.27f, 0.92f}}) {
        head.add(flat(ellipse(c, 0.07f, 0.08f, 14), h(0x2a1d33)));
        head.add(flat(circle(c, 0.025f, 8), h(0xff4a4a)));
    }
    head.add(flat({{0.22f, 0.84f}, {0.25f, 0.79f}, {0.19f, 0.79f}}, h(0x2a1d33)));
    // A dented kettle helmet.
    Points helm = arc({0.05f, 0.96f}, 0.29f, 0.29f, 10, 170, 14);
    // The arc runs from front to back, so the rear brim point must be pushed first and the front
    // one second, or the outline would cross itself. Each lies about 0.1 beyond the dome, whose
    // ends are near x = -0.24 and 0.34.
    helm.push_back({-0.34f, 0.98f});
    helm.push_back({0.44f, 0.98f});
    head.add(paint(helm, iron, L, 0.25f, kWorldShade));
    head.add(flat(rect({-0.2f, 1.14f}, {0.0f, 1.17f}), tint(iron, 0.4f)));
    rig.part("head", "skull", head);

    eng::VectorArt front;
    // Sword, arm bone and hand go in in this order, all meeting at {0.3, 0.46}, so the small hand
    // circle ends up over the grip.
    sword(front, {0.3f, 0.46f}, {0.6f, 0.8f}, 0.48f, 0.06f, h(0xc8ccd4), h(0x8a6a3a), T);
    append(front,
           eng::VectorArt{"", {limb({0.15f, 0.62f}, {0.3f, 0.46f}, 0.035f, 0.03f, bone, L)}});
    front.add(paint(circle({0.3f, 0.46f}, 0.045f, 10), bone, T, 0.1f, kWorldShade));
    rig.part("armF", "swordArm", front);

    eng::Animation& w = rig.walk(0.6f);
    bipedWalk(w, 0.6f, 26, 18, 0.03f, 6);
    w.rotate("body").key(0, 2, Curve::EaseInOut).key(0.3f, -2, Curve::EaseInOut).key(0.6f, 2);
    return rig.finish({0.6f, 1.15f}, 0);
}

// Builds the haunted armour. The flame-like wisp has its own bone under the head, so it follows
// the helmet's nod and can flicker as well.
EnemyArt armorGhost() {
    FigureRig rig("ArmorGhost", 1.2f);
    const float L = rig.line(), T = rig.thin();
    const Color steel = h(0xb0bed2), dark = h(0x6a7890), tabard = h(0x7a4ad0), gold = h(0xf2c85a),
                ghost = h(0x7af0ff);
    bipedBones(rig, 0.36f, 0.08f, 0.66f, 0.18f, {0.03f, 0.74f});
    rig.bone("wisp", "head", {0.0f, 1.15f});

    rig.part("armB", "armBack",
             arm({-0.18f, 0.66f}, {-0.3f, 0.46f}, 0.07f, shade(steel, 0.25f, kWorldShade),
                 shade(dark, 0.1f, kWorldShade), L));
    rig.part("legB", "legBack",
             leg({-0.08f, 0.36f}, 0.08f, shade(steel, 0.25f, kWorldShade),
                 shade(dark, 0.2f, kWorldShade), L));
    eng::VectorArt body;
    // A faint disc goes in before the plate. Its radius of 0.42 is wider than the armour's
    // half-width of about 0.26, so it shows around the torso as a glow.
    body.add(flat(circle({0.02f, 0.56f}, 0.42f, 28), ghost.withAlpha(0.14f)));
    body.add(
        paint(roundedRect({-0.25f, 0.36f}, {0.27f, 0.74f}, 0.12f, 3), steel, L, 0.3f, kWorldShade));
    // The tabard hangs from the body, so it does not swing with the legs, and the near leg is
    // added later and passes in front of it. The belt comes after the tabard to cover its top edge
    // at y = 0.42.
    body.add(
        paint({{-0.16f, 0.42f}, {0.2f, 0.42f}, {0.17f, 0.12f}, {0.02f, 0.06f}, {-0.13f, 0.12f}},
              tabard, L, 0.25f, kWorldShade));
    body.add(stroke({{-0.14f, 0.14f}, {0.02f, 0.08f}, {0.16f, 0.14f}}, T, gold));
    body.add(flat(star({0.02f, 0.28f}, 0.07f, 0.03f), gold));
    body.add(flat(rect({-0.24f, 0.4f}, {0.26f, 0.45f}), dark));
    body.add(flat(ellipse({-0.06f, 0.62f}, 0.1f, 0.05f, 12), tint(steel, 0.55f)));
    rig.part("body", "plate", body);
    rig.part("legF", "legFront", leg({0.08f, 0.36f}, 0.08f, steel, dark, L));

    eng::VectorArt head;
    head.add(
        paint(roundedRect({-0.2f, 0.74f}, {0.28f, 1.14f}, 0.16f, 4), steel, L, 0.3f, kWorldShade));
    // This slit and the upright slot below form a T-shaped visor. The slit spans y = 0.88 to 0.96,
    // and both eyes sit on its middle line at 0.92 with a half-height of at most 0.025, so they
    // stay inside it.
    head.add(paint(rect({0.02f, 0.88f}, {0.29f, 0.96f}), h(0x1a1428), T, 0, kWorldShade));
    head.add(paint(rect({0.14f, 0.8f}, {0.2f, 0.96f}), h(0x1a1428), T, 0, kWorldShade));
    face::glowEye(head, {0.12f, 0.92f}, {0.045f, 0.025f}, ghost);
    face::glowEye(head, {0.24f, 0.92f}, {0.035f, 0.022f}, ghost);
    head.add(stroke({{-0.2f, 1.0f}, {0.28f, 1.0f}}, T, dark));
    rig.part("head", "helm", head);
    eng::VectorArt wisp;
    // Two translucent shapes, a smaller and brighter one inside the larger. They start at y = 1.1,
    // just under the helmet's top at 1.14, so the wisp seems to grow out of it.
    wisp.add(flat(Path({-0.12f, 1.1f})
                      .quad({-0.2f, 1.3f}, {-0.22f, 1.46f}, 6)
                      .quad({-0.05f, 1.3f}, {0.04f, 1.38f}, 6)
                      .quad({0.12f, 1.22f}, {0.14f, 1.1f}, 6)
                      .done(),
                  ghost.withAlpha(0.55f)));
    wisp.add(flat(Path({-0.06f, 1.1f})
                      .quad({-0.1f, 1.22f}, {-0.12f, 1.3f}, 5)
                      .quad({0.0f, 1.2f}, {0.07f, 1.1f}, 5)
                      .done(),
                  tint(ghost, 0.6f).withAlpha(0.8f)));
    rig.part("wisp", "wisp", wisp);

    eng::VectorArt front;
    sword(front, {0.32f, 0.48f}, {0.45f, 0.89f}, 0.62f, 0.065f, h(0xe8eef8), gold, T);
    eng::VectorArt a1 = arm({0.18f, 0.66f}, {0.32f, 0.48f}, 0.07f, steel, dark, L);
    append(front, a1);
    // The shoulder plate is added after the arm to cover its upper end, and it belongs to the arm
    // bone, so it turns with the swing.
    front.add(
        paint(ellipse({0.16f, 0.7f}, 0.13f, 0.09f, 14), tint(steel, 0.1f), L, 0.3f, kWorldShade));
    rig.part("armF", "swordArm", front);

    eng::Animation& w = rig.walk(0.7f);
    bipedWalk(w, 0.7f, 22, 12, 0.03f, 3);
    // The keys are unevenly spaced, so the flicker does not beat in time with the steps. Scale and
    // the sway below are separate tracks on the same bone and work together; both span the full
    // 0.7 so the loop closes.
    w.scale("wisp")
        .key(0, {1, 1})
        .key(0.2f, {0.9f, 1.15f})
        .key(0.45f, {1.1f, 0.9f})
        .key(0.7f, {1, 1});
    sway(w, "wisp", 0.7f, 10, 0.25f);
    return rig.finish({0.62f, 1.2f}, 0);
}

// Builds the heavy club bearer. The belly goes in after the far limbs, then strap, belt, loincloth
// and buckle, each overlapping the one before where they meet.
EnemyArt orge() {
    FigureRig rig("Orge", 2.4f);
    const float L = rig.line(), T = rig.thin();
    const Color skin = h(0x9aa85a), leather = h(0x6a4a30), cloth = h(0x8a5a3a), iron = h(0x8a90a0),
                wood = h(0xa8743e);
    bipedBones(rig, 0.4f, 0.15f, 0.84f, 0.3f, {0.1f, 0.92f});

    rig.part("armB", "armBack",
             arm({-0.3f, 0.84f}, {-0.46f, 0.55f}, 0.11f, shade(skin, 0.22f, kWorldShade),
                 shade(skin, 0.22f, kWorldShade), L));
    rig.part("legB", "legBack",
             leg({-0.15f, 0.4f}, 0.12f, shade(skin, 0.22f, kWorldShade),
                 shade(leather, 0.2f, kWorldShade), L));
    eng::VectorArt body;
    Points belly = smooth({{-0.4f, 0.42f},
                           {-0.46f, 0.7f},
                           {-0.3f, 0.95f},
                           {0.1f, 1.0f},
                           {0.4f, 0.86f},
                           {0.48f, 0.6f},
                           {0.36f, 0.38f},
                           {0.0f, 0.34f}},
                          5);
    body.add(paint(belly, skin, L, 0.28f, kWorldShade));
    body.add(flat(ellipse({0.2f, 0.6f}, 0.2f, 0.16f, 16), tint(skin, 0.15f)));
    body.add(stroke({{-0.3f, 0.95f}, {0.36f, 0.48f}}, 0.07f, leather));
    body.add(paint({{-0.4f, 0.46f}, {0.38f, 0.44f}, {0.32f, 0.36f}, {-0.36f, 0.36f}}, leather, L,
                   0.2f, kWorldShade));
    body.add(paint({{-0.1f, 0.4f}, {0.26f, 0.4f}, {0.2f, 0.14f}, {0.06f, 0.1f}, {-0.06f, 0.16f}},
                   cloth, L, 0.25f, kWorldShade));
    body.add(paint(circle({0.1f, 0.41f}, 0.05f, 10), h(0xc8a040), T, 0.2f, kWorldShade));
    rig.part("body", "belly", body);
    rig.part("legF", "legFront", leg({0.15f, 0.4f}, 0.12f, skin, leather, L));

    eng::VectorArt head;
    head.add(
        paint({{-0.08f, 1.12f}, {-0.14f, 1.02f}, {-0.26f, 1.16f}}, skin, T, 0.2f, kWorldShade));
    head.add(paint(circle({0.12f, 1.04f}, 0.21f, 26), skin, L, 0.25f, kWorldShade));
    head.add(paint(Path({0.0f, 0.92f})
                       .quad({0.14f, 0.8f}, {0.38f, 0.86f}, 6)
                       .quad({0.42f, 0.96f}, {0.3f, 1.0f}, 4)
                       .to({0.0f, 0.98f})
                       .done(),
                   tint(skin, 0.05f), L, 0.2f, kWorldShade));
    // The tusks point upward from the lower jaw and go in after it, so they stand in front of the
    // face.
    head.add(
        paint({{0.22f, 0.9f}, {0.27f, 0.9f}, {0.25f, 1.02f}}, h(0xfff6e0), T, 0.1f, kWorldShade));
    head.add(
        paint({{0.33f, 0.9f}, {0.37f, 0.9f}, {0.36f, 0.99f}}, h(0xfff6e0), T, 0.1f, kWorldShade));
    head.add(paint({{0.04f, 1.12f}, {0.34f, 1.1f}, {0.32f, 1.06f}, {0.06f, 1.07f}},
                   shade(skin, 0.3f, kWorldShade), T, 0, kWorldShade));
    face::eye(head, {0.18f, 1.05f}, {0.045f, 0.04f}, T, {0.4f, -0.2f}, h(0xc83a2a));
    face::eye(head, {0.3f, 1.04f}, {0.04f, 0.036f}, T, {0.4f, -0.2f}, h(0xc83a2a));
    head.add(paint(
        smooth({{-0.02f, 1.2f}, {0.0f, 1.32f}, {-0.1f, 1.38f}, {0.06f, 1.36f}, {0.12f, 1.22f}}, 3),
        h(0x3a2a28), T, 0.1f, kWorldShade));
    rig.part("head", "head", head);

    eng::VectorArt front;
    // `fist` places both the hand and the narrow end of the club. The club's head and the spikes
    // use fixed coordinates, so moving the fist alone stretches the handle and leaves the head
    // where it is.
    Vec2 fist{0.52f, 0.56f};
    Points club{{fist.x - 0.03f, fist.y - 0.12f},
                {fist.x + 0.04f, fist.y - 0.12f},
                {0.74f, 1.12f},
                {0.66f, 1.24f},
                {0.54f, 1.2f}};
    front.add(paint(club, wood, L, 0.3f, kWorldShade));
    // Each spike is a triangle on a base 0.05 wide around its point, leaning toward +x. They go in
    // after the club and before the arm.
    for (Vec2 st : {Vec2{0.66f, 1.12f}, Vec2{0.6f, 0.98f}, Vec2{0.69f, 0.96f}, Vec2{0.62f, 1.16f}})
        front.add(
            paint({{st.x - 0.025f, st.y}, {st.x + 0.025f, st.y}, {st.x + 0.045f, st.y + 0.05f}},
                  iron, T * 0.7f, 0, kWorldShade));
    eng::VectorArt a1 = arm({0.3f, 0.84f}, fist, 0.11f, skin, skin, L);
    append(front, a1);
    // The shoulder plate follows the arm so that it covers the joint, and its spike goes on top.
    front.add(
        paint(Path({0.2f, 0.8f}).quad({0.32f, 0.94f}, {0.46f, 0.8f}, 6).to({0.34f, 0.7f}).done(),
              iron, L, 0.3f, kWorldShade));
    front.add(paint({{0.3f, 0.87f}, {0.36f, 0.87f}, {0.35f, 0.95f}}, tint(iron, 0.3f), T, 0.1f,
                    kWorldShade));
    rig.part("armF", "clubArm", front);

    eng::Animation& w = rig.walk(0.9f);
    bipedWalk(w, 0.9f, 20, 12, 0.03f, 3);
    // The roll starts at 3 together with the front leg's full swing and reverses at half the
    // cycle, so the weight shifts once with each step.
    w.rotate("body").key(0, 3, Curve::EaseInOut).key(0.45f, -3, Curve::EaseInOut).key(0.9f, 3);
    return rig.finish({0.85f, 1.15f}, 1);
}

// Builds the axe bearer. The head is layered for depth: far horn in a darker tone, ear, skull,
// muzzle, and the near horn last.
EnemyArt minotaur() {
    FigureRig rig("Minotaur", 2.5f);
    const float L = rig.line(), T = rig.thin();
    const Color fur = h(0x7a4a2e), muzzle = h(0xd8a888), horn = h(0xf4e6c8), cloth = h(0xc0392b),
                hoof = h(0x3a2a2a), steel = h(0xc8d0dc), wood = h(0x8a5a34);
    bipedBones(rig, 0.42f, 0.13f, 0.92f, 0.32f, {0.12f, 1.0f});

    rig.part("armB", "armBack",
             arm({-0.32f, 0.92f}, {-0.44f, 0.58f}, 0.1f, shade(fur, 0.25f, kWorldShade),
                 shade(fur, 0.25f, kWorldShade), L));
    rig.part("legB", "legBack",
             leg({-0.13f, 0.42f}, 0.11f, shade(fur, 0.25f, kWorldShade), hoof, L));
    eng::VectorArt body;
    body.add(paint({{-0.26f, 0.4f},
                    {0.26f, 0.4f},
                    {0.42f, 0.92f},
                    {0.3f, 1.04f},
                    {-0.32f, 1.04f},
                    {-0.42f, 0.9f}},
                   fur, L, 0.25f, kWorldShade));
    body.add(paint(
        smooth({{-0.12f, 0.62f}, {0.2f, 0.62f}, {0.32f, 0.86f}, {0.06f, 0.96f}, {-0.22f, 0.86f}},
               4),
        tint(fur, 0.25f), 0, 0.15f, kWorldShade));
    body.add(stroke({{0.04f, 0.66f}, {0.06f, 0.9f}}, T, shade(fur, 0.3f, kWorldShade)));
    body.add(paint({{-0.28f, 0.46f}, {0.28f, 0.46f}, {0.26f, 0.38f}, {-0.27f, 0.38f}}, h(0x4a3020),
                   L, 0.1f, kWorldShade));
    body.add(
        paint({{-0.12f, 0.42f}, {0.26f, 0.42f}, {0.2f, 0.14f}, {0.08f, 0.12f}, {-0.06f, 0.18f}},
              cloth, L, 0.25f, kWorldShade));
    rig.part("body", "torso", body);
    rig.part("legF", "legFront", leg({0.13f, 0.42f}, 0.11f, fur, hoof, L));

    eng::VectorArt head;
    head.add(paint(Path({0.0f, 1.24f})
                       .quad({-0.12f, 1.36f}, {-0.22f, 1.46f}, 6)
                       .quad({-0.12f, 1.3f}, {-0.06f, 1.18f}, 5)
                       .done(),
                   shade(horn, 0.15f, kWorldShade), T, 0.2f, kWorldShade));
    head.add(paint({{-0.04f, 1.16f}, {-0.2f, 1.12f}, {-0.1f, 1.06f}}, fur, T, 0.2f, kWorldShade));
    head.add(paint(ellipse({0.14f, 1.12f}, 0.2f, 0.17f, 24), fur, L, 0.25f, kWorldShade));
    head.add(paint(ellipse({0.33f, 1.04f}, 0.13f, 0.1f, 20), muzzle, L, 0.2f, kWorldShade));
    head.add(flat(ellipse({0.38f, 1.06f}, 0.025f, 0.018f, 8), h(0x3a2020)));
    head.add(flat(ellipse({0.3f, 1.07f}, 0.025f, 0.018f, 8), h(0x3a2020)));
    // The nose ring also has a transparent fill, so the muzzle shows through its middle.
    head.add(outlined(ellipse({0.35f, 0.98f}, 0.05f, 0.045f, 14), Color{0, 0, 0, 0}, h(0xf2c85a),
                      0.03f));
    face::eye(head, {0.17f, 1.17f}, {0.045f, 0.035f}, T, {0.4f, 0}, h(0xc83a2a));
    head.add(stroke({{0.1f, 1.23f}, {0.24f, 1.19f}}, T * 1.4f));
    head.add(paint(Path({0.1f, 1.26f})
                       .quad({0.22f, 1.44f}, {0.36f, 1.46f}, 6)
                       .quad({0.22f, 1.36f}, {0.2f, 1.24f}, 5)
                       .done(),
                   horn, T, 0.2f, kWorldShade));
    rig.part("head", "head", head);

    eng::VectorArt front;
    front.add(paint(rect({0.5f, 0.28f}, {0.56f, 1.26f}), wood, L, 0.2f, kWorldShade));
    // Draws the two halves of the axe head, mirrored around the shaft's centre at x = 0.53; their
    // outer corners land at 0.27 and 0.79. The hand further down uses the same x, so it closes on
    // the shaft.
    for (float side : {-1.0f, 1.0f}) {
        Points blade = Path({0.53f, 1.2f})
                           .quad({0.53f + side * 0.18f, 1.34f}, {0.53f + side * 0.26f, 1.3f}, 6)
                           .quad({0.53f + side * 0.3f, 1.14f}, {0.53f + side * 0.26f, 0.98f}, 6)
                           .quad({0.53f + side * 0.18f, 0.96f}, {0.53f, 1.06f}, 6)
                           .done();
        // Mirroring flips the direction in which an outline runs. Reversing the left half makes
        // both run clockwise again.
        if (side < 0) std::reverse(blade.begin(), blade.end());
        front.add(paint(blade, steel, L, 0.3f, kWorldShade));
    }
    eng::VectorArt a1 = arm({0.32f, 0.92f}, {0.53f, 0.68f}, 0.1f, fur, fur, L);
    append(front, a1);
    rig.part("armF", "axeArm", front);

    eng::Animation& w = rig.walk(0.8f);
    bipedWalk(w, 0.8f, 22, 10, 0.035f, 4);
    return rig.finish({0.8f, 1.3f}, 1);
}

// Builds the heavy knight. Unlike the other figures here, the sword is on "armB" and the shield on
// "armF", so the shield is added last and stands in front of the body.
EnemyArt kingdomKnight() {
    FigureRig rig("KingdomKnight", 2.3f);
    const float L = rig.line(), T = rig.thin();
    const Color steel = h(0x8a96ac), dark = h(0x4a5468), gold = h(0xe6b83a), plume = h(0xd63a3a),
                field = h(0x2f4fb0);
    bipedBones(rig, 0.4f, 0.12f, 0.84f, 0.26f, {0.04f, 0.9f});
    rig.bone("plume", "head", {0.0f, 1.28f});

    eng::VectorArt back;
    // As with the other sword bearers, sword and arm share the hand point, {-0.34, 0.62}, and the
    // arm is appended second.
    sword(back, {-0.34f, 0.62f}, {0.35f, 0.94f}, 0.62f, 0.075f, h(0xe0e6ee), gold, T);
    append(back, arm({-0.26f, 0.84f}, {-0.34f, 0.62f}, 0.1f, shade(steel, 0.25f, kWorldShade),
                     shade(dark, 0.1f, kWorldShade), L));
    rig.part("armB", "swordArm", back);
    rig.part("legB", "legBack",
             leg({-0.12f, 0.4f}, 0.11f, shade(steel, 0.25f, kWorldShade),
                 shade(dark, 0.2f, kWorldShade), L));
    eng::VectorArt body;
    body.add(
        paint(roundedRect({-0.32f, 0.38f}, {0.3f, 0.92f}, 0.16f, 4), steel, L, 0.3f, kWorldShade));
    body.add(flat(ellipse({-0.08f, 0.76f}, 0.14f, 0.06f, 14), tint(steel, 0.5f)));
    body.add(stroke({{-0.3f, 0.5f}, {0.28f, 0.5f}}, T * 1.5f, gold));
    // Two skirt plates, the upper from y = 0.32 to 0.42 and the lower from 0.24 to 0.34. They
    // overlap each other by 0.02 and the breastplate by 0.04, so no gap opens between them.
    for (float y : {0.32f, 0.24f})
        body.add(paint(roundedRect({-0.28f, y}, {0.26f, y + 0.1f}, 0.04f, 2),
                       shade(steel, 0.1f, kWorldShade), L, 0.2f, kWorldShade));
    rig.part("body", "plate", body);
    rig.part("legF", "legFront", leg({0.12f, 0.4f}, 0.11f, steel, dark, L));

    // The plume goes in before the helmet, which hides its root at y = 1.24. The bone's pivot at
    // {0, 1.28} is close to that root, so the sway moves mostly the tail.
    rig.part("plume", "plume",
             pic("", {paint(Path({-0.02f, 1.24f})
                                .quad({-0.2f, 1.48f}, {-0.46f, 1.4f}, 8)
                                .quad({-0.3f, 1.32f}, {-0.36f, 1.18f}, 6)
                                .quad({-0.16f, 1.24f}, {-0.02f, 1.24f}, 6)
                                .done(),
                            plume, L, 0.3f, kWorldShade)}));
    eng::VectorArt head;
    head.add(
        paint(roundedRect({-0.18f, 0.88f}, {0.28f, 1.3f}, 0.12f, 4), steel, L, 0.3f, kWorldShade));
    head.add(paint(rect({0.04f, 1.06f}, {0.29f, 1.12f}), h(0x1a1428), T, 0, kWorldShade));
    head.add(stroke({{0.04f, 1.2f}, {0.28f, 1.2f}}, T, gold));
    head.add(stroke({{0.05f, 0.9f}, {0.05f, 1.28f}}, T, gold));
    for (float y : {0.96f, 1.0f})
        for (float x : {0.14f, 0.2f, 0.26f})
            head.add(flat(circle({x, y}, 0.012f, 6), h(0x1a1428)));
    rig.part("head", "helm", head);

    eng::VectorArt front;
    front.add(paint(roundedRect({0.16f, 0.84f}, {0.42f, 1.0f}, 0.08f, 3), tint(steel, 0.1f), L,
                    0.3f, kWorldShade));
    // No arm is drawn on this side, only a shoulder piece; the shield itself fills the area from y
    // = 0.18 to 1.02.
    Points shield = Path({0.14f, 1.02f})
                        .to({0.62f, 1.02f})
                        .to({0.62f, 0.5f})
                        .quad({0.62f, 0.26f}, {0.38f, 0.18f}, 8)
                        .quad({0.14f, 0.26f}, {0.14f, 0.5f}, 8)
                        .done();
    front.add(paint(shield, gold, L, 0.25f, kWorldShade));
    // The same outline set in by 0.05 at the top and sides, so the gold shape beneath shows as a
    // border. At the bottom the margin grows to 0.07. Resize both outlines together.
    Points inner = Path({0.19f, 0.97f})
                       .to({0.57f, 0.97f})
                       .to({0.57f, 0.52f})
                       .quad({0.57f, 0.32f}, {0.38f, 0.25f}, 8)
                       .quad({0.19f, 0.32f}, {0.19f, 0.52f}, 8)
                       .done();
    front.add(vertical(inner, tint(field, 0.15f), shade(field, 0.2f, kWorldShade)));
    // The kingdom's crown on the shield.
    front.add(paint({{0.27f, 0.58f},
                     {0.49f, 0.58f},
                     {0.51f, 0.76f},
                     {0.45f, 0.68f},
                     {0.38f, 0.8f},
                     {0.31f, 0.68f},
                     {0.25f, 0.76f}},
                    gold, T, 0.2f, kWorldShade));
    front.add(flat(circle({0.38f, 0.66f}, 0.025f, 8), plume));
    rig.part("armF", "shieldArm", front);

    eng::Animation& w = rig.walk(0.9f);
    // The arm swing of 6 is the smallest in this file, which keeps sword and shield almost steady
    // while he walks.
    bipedWalk(w, 0.9f, 18, 6, 0.03f, 2);
    sway(w, "plume", 0.9f, 8, 0.25f);
    return rig.finish({0.85f, 1.25f}, 1);
}

} // namespace content::art::world::enemies
