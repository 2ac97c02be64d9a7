// The big kinds drawn as one heavy mass: blue dragon, stone golem, snow papa, lava giant and
// ancient tree. They stand about three to four units tall in the run, clearly bigger than any
// character.
#include "content/art/world/EnemyKinds.h"

#include <cmath>

namespace content::art::world::enemies {

using namespace kit;
using eng::Curve;

namespace {

// Shorthand that keeps the palettes below readable. It sits in an unnamed namespace, so the same
// helper in the warriors file is a separate function and the two do not clash at link time.
constexpr Color h(unsigned rgb) {
    return Color::hex(rgb);
}

// Builds one thick leg standing on y = 0. The column spans hip.x - width to hip.x + width, so
// `width` is half of the real breadth, and its top is at hip.y. The dragon passes 0.26 there while
// its leg bones pivot at 0.22, which leaves 0.04 of leg above the joint to overlap the torso.
eng::VectorArt stubbyLeg(Vec2 hip, float width, Color c, Color claw, float line) {
    eng::VectorArt a;
    a.add(paint(roundedRect({hip.x - width, 0.0f}, {hip.x + width, hip.y}, width * 0.8f, 4), c,
                line, 0.25f, kWorldShade));
    // The three claws are spaced by the leg's width but keep a fixed size, and the row leans
    // toward +x, the way the figure faces. For hip.x 0.16 and width 0.12 they start from x =
    // 0.112, 0.178 and 0.244; the tip of the last lies at 0.294, just past the leg's edge at 0.28.
    for (int i = 0; i < 3; ++i) {
        float x = hip.x - width * 0.4f + width * 0.55f * float(i);
        a.add(paint({{x - 0.025f, 0.02f}, {x + 0.035f, 0.02f}, {x + 0.05f, 0.07f}}, claw,
                    line * 0.6f, 0, kWorldShade));
    }
    return a;
}

} // namespace

// Builds the dragon, facing +x. Bone pivots and art share one figure space with the ground at y =
// 0, so a pivot must be moved together with the art that turns about it. There is a single arm and
// no "armB" bone, so the walk is keyed by hand instead of through bipedWalk, which keys that bone.
EnemyArt hippo() {
    FigureRig rig("Hippo", 2.9f);
    const float L = rig.line(), T = rig.thin();
    const Color blue = h(0x3a6ae8), belly = h(0xffeec0), horn = h(0xffd24a), wing = h(0x8fb8ff);
    rig.bone("root", "", {0, 0});
    // Legs and body both hang from the hip, so lifting the hip carries the whole figure, while
    // turning the body would leave the legs alone. Tail, wings, head and arm follow the body.
    rig.bone("hip", "root", {0, 0.22f});
    rig.bone("legF", "hip", {0.16f, 0.22f});
    rig.bone("legB", "hip", {-0.16f, 0.22f});
    rig.bone("body", "hip", {0, 0.22f});
    rig.bone("tail", "body", {-0.3f, 0.28f});
    rig.bone("wings", "body", {-0.15f, 0.72f});
    rig.bone("head", "body", {0.2f, 0.75f});
    rig.bone("armF", "body", {0.3f, 0.55f});

    // Parts go in from back to front: wings, tail, far leg, torso, near leg, head, arm. The torso
    // overlaps the roots of wings and tail, which hides the joints as they sway.
    rig.part("wings", "wings",
             pic("", {paint(Path({-0.1f, 0.72f})
                                .quad({-0.35f, 1.05f}, {-0.62f, 1.02f}, 8)
                                .quad({-0.5f, 0.92f}, {-0.56f, 0.8f}, 5)
                                .quad({-0.42f, 0.8f}, {-0.42f, 0.68f}, 5)
                                .quad({-0.28f, 0.66f}, {-0.1f, 0.62f}, 5)
                                .done(),
                            wing, L, 0.3f, kWorldShade)}));
    eng::VectorArt tail;
    Points t = Path({-0.28f, 0.4f})
                   .quad({-0.6f, 0.36f}, {-0.74f, 0.14f}, 8)
                   .to({-0.68f, 0.1f})
                   .quad({-0.52f, 0.22f}, {-0.3f, 0.2f}, 8)
                   .done();
    tail.add(paint(t, blue, L, 0.25f, kWorldShade));
    tail.add(paint({{-0.72f, 0.16f}, {-0.86f, 0.22f}, {-0.84f, 0.04f}, {-0.7f, 0.08f}}, horn, T,
                   0.2f, kWorldShade));
    rig.part("tail", "tail", tail);
    // The far leg is darker and a little narrower than the near one (0.11 against 0.12), so the
    // two stay distinct when they cross.
    rig.part("legB", "legBack",
             stubbyLeg({-0.16f, 0.26f}, 0.11f, shade(blue, 0.25f, kWorldShade), h(0xfff6e0), L));

    eng::VectorArt body;
    Points torso = smooth({{-0.4f, 0.3f},
                           {-0.42f, 0.6f},
                           {-0.2f, 0.82f},
                           {0.16f, 0.82f},
                           {0.38f, 0.62f},
                           {0.4f, 0.34f},
                           {0.2f, 0.16f},
                           {-0.2f, 0.16f}},
                          5);
    body.add(paint(torso, blue, L, 0.3f, kWorldShade));
    body.add(paint(
        smooth({{0.0f, 0.22f}, {0.3f, 0.3f}, {0.34f, 0.58f}, {0.14f, 0.72f}, {-0.04f, 0.5f}}, 4),
        belly, T, 0.15f, kWorldShade));
    // The left end of each stripe moves right as the stripes climb: x = 0.052, 0.088 and 0.124 for
    // y = 0.34, 0.46 and 0.58.
    for (float y : {0.34f, 0.46f, 0.58f})
        body.add(stroke({{0.04f + (y - 0.3f) * 0.3f, y}, {0.3f, y + 0.02f}}, T * 0.7f,
                        shade(belly, 0.3f, kWorldShade)));
    // Each spike's base lies 0.04 below its listed point, at y = 0.80 and 0.82. That is level with
    // the top of the torso at about 0.82, so neither floats above the back.
    for (Vec2 c : {Vec2{-0.2f, 0.84f}, Vec2{-0.02f, 0.86f}})
        body.add(paint({{c.x - 0.05f, c.y - 0.04f}, {c.x + 0.05f, c.y - 0.04f}, {c.x, c.y + 0.06f}},
                       horn, T, 0.1f, kWorldShade));
    rig.part("body", "body", body);
    rig.part("legF", "legFront", stubbyLeg({0.16f, 0.26f}, 0.12f, blue, h(0xfff6e0), L));

    eng::VectorArt head;
    // The far horn is added before the skull circle, which covers its root; the near horn comes
    // after the skull and stands in front of it.
    head.add(paint(Path({0.08f, 1.02f})
                       .quad({0.0f, 1.14f}, {-0.14f, 1.16f}, 6)
                       .quad({-0.02f, 1.08f}, {0.02f, 0.96f}, 5)
                       .done(),
                   horn, T, 0.2f, kWorldShade));
    head.add(paint(circle({0.2f, 0.9f}, 0.24f, 28), blue, L, 0.25f, kWorldShade));
    head.add(
        paint(roundedRect({0.22f, 0.72f}, {0.6f, 0.92f}, 0.09f, 4), blue, L, 0.25f, kWorldShade));
    head.add(
        paint(roundedRect({0.26f, 0.72f}, {0.58f, 0.8f}, 0.04f, 2), belly, T, 0.1f, kWorldShade));
    head.add(flat(ellipse({0.54f, 0.88f}, 0.025f, 0.015f, 8), h(0x1a1428)));
    head.add(paint(Path({0.22f, 1.1f})
                       .quad({0.2f, 1.24f}, {0.06f, 1.3f}, 6)
                       .quad({0.18f, 1.18f}, {0.14f, 1.08f}, 5)
                       .done(),
                   horn, T, 0.2f, kWorldShade));
    face::eye(head, {0.27f, 0.95f}, {0.07f, 0.085f}, T, {0.4f, 0.1f});
    head.add(stroke({{0.2f, 1.05f}, {0.34f, 1.03f}}, T * 1.2f));
    head.add(paint({{0.44f, 0.8f}, {0.48f, 0.8f}, {0.46f, 0.75f}}, h(0xffffff), T * 0.5f, 0,
                   kWorldShade));
    rig.part("head", "head", head);
    rig.part("armF", "arm",
             pic("", {limb({0.3f, 0.55f}, {0.42f, 0.44f}, 0.06f, 0.055f, blue, L),
                      paint(circle({0.44f, 0.43f}, 0.06f, 12), blue, L, 0.2f, kWorldShade)}));

    // The legs mirror each other at the start, middle and end of the 0.9 cycle. On each track the
    // last key repeats the first, which the loop needs to restart without a jump.
    eng::Animation& w = rig.walk(0.9f);
    w.rotate("legF").key(0, 18, Curve::EaseInOut).key(0.45f, -18, Curve::EaseInOut).key(0.9f, 18);
    w.rotate("legB").key(0, -18, Curve::EaseInOut).key(0.45f, 18, Curve::EaseInOut).key(0.9f, -18);
    // Two rises per cycle, one for each step. They fall near the quarter points, when the legs
    // pass each other under the body, and the hip is back at zero at the moments of widest stride.
    w.translate("hip")
        .key(0, {0, 0})
        .key(0.22f, {0, 0.03f})
        .key(0.45f, {0, 0})
        .key(0.67f, {0, 0.03f})
        .key(0.9f, {0, 0});
    // The optional last argument shifts the start of the swing by that share of the cycle, so the
    // parts do not all move in step. For the arm, 0.75 gives -15, 0, 15, 0, -15 at quarter
    // intervals; for the wings, 0.5 starts at 0 and goes to -14 first, against the tail.
    sway(w, "tail", 0.9f, 10);
    sway(w, "wings", 0.9f, 14, 0.5f);
    sway(w, "head", 0.9f, 4, 0.25f);
    sway(w, "armF", 0.9f, 15, 0.75f);
    return rig.finish({0.8f, 0.95f}, 1);
}

// Builds the golem from separate stones. The leg blocks reach y = 0.34, above the hip pivot at
// 0.28, so they still overlap the torso when they swing. Far limbs use a darkened stone colour and
// go in before the torso; the near ones go in after it.
EnemyArt stoneGolem() {
    FigureRig rig("StoneGolem", 2.6f);
    const float L = rig.line(), T = rig.thin();
    const Color stone = h(0xa8a6b8), moss = h(0x6ab04a), glow = h(0xffb23a);
    rig.bone("root", "", {0, 0});
    rig.bone("hip", "root", {0, 0.28f});
    rig.bone("legF", "hip", {0.16f, 0.28f});
    rig.bone("legB", "hip", {-0.16f, 0.28f});
    rig.bone("body", "hip", {0, 0.28f});
    rig.bone("head", "body", {0.1f, 0.98f});
    rig.bone("armF", "body", {0.32f, 0.86f});
    rig.bone("armB", "body", {-0.32f, 0.86f});

    // Two stones per arm with a narrow space between them. Both are in one piece of art on one
    // bone, so the elbow cannot bend and the space stays constant as the arm swings. All points
    // are offsets from the shoulder: at 0.86, the lowest one, 0.72 down, lies at y = 0.14, clear
    // of the ground.
    auto boulderArm = [&](Vec2 shoulder, Color c) {
        eng::VectorArt a;
        a.add(paint(smooth({{shoulder.x - 0.12f, shoulder.y + 0.06f},
                            {shoulder.x + 0.14f, shoulder.y + 0.04f},
                            {shoulder.x + 0.18f, shoulder.y - 0.3f},
                            {shoulder.x + 0.06f, shoulder.y - 0.36f},
                            {shoulder.x - 0.14f, shoulder.y - 0.26f}},
                           3),
                    c, L, 0.25f, kWorldShade));
        a.add(paint(smooth({{shoulder.x - 0.12f, shoulder.y - 0.4f},
                            {shoulder.x + 0.16f, shoulder.y - 0.38f},
                            {shoulder.x + 0.2f, shoulder.y - 0.66f},
                            {shoulder.x + 0.02f, shoulder.y - 0.72f},
                            {shoulder.x - 0.16f, shoulder.y - 0.62f}},
                           3),
                    c, L, 0.25f, kWorldShade));
        return a;
    };
    rig.part("armB", "armBack", boulderArm({-0.34f, 0.86f}, shade(stone, 0.25f, kWorldShade)));
    rig.part("legB", "legBack",
             pic("", {paint(roundedRect({-0.3f, 0.0f}, {-0.04f, 0.34f}, 0.06f, 2),
                            shade(stone, 0.25f, kWorldShade), L, 0.2f, kWorldShade)}));
    eng::VectorArt body;
    body.add(paint(smooth({{-0.42f, 0.3f},
                           {-0.46f, 0.74f},
                           {-0.28f, 1.0f},
                           {0.26f, 1.02f},
                           {0.46f, 0.78f},
                           {0.42f, 0.32f},
                           {0.0f, 0.24f}},
                          4),
                   stone, L, 0.3f, kWorldShade));
    body.add(paint({{-0.2f, 0.96f}, {0.2f, 0.98f}, {0.1f, 1.02f}, {-0.28f, 1.0f}}, moss, T, 0.2f,
                   kWorldShade));
    body.add(stroke({{-0.3f, 0.6f}, {-0.16f, 0.52f}, {-0.2f, 0.4f}}, T,
                    shade(stone, 0.45f, kWorldShade)));
    body.add(stroke({{0.3f, 0.88f}, {0.2f, 0.76f}, {0.28f, 0.66f}}, T,
                    shade(stone, 0.45f, kWorldShade)));
    // Glowing runes on the chest.
    body.add(stroke({{-0.04f, 0.78f}, {0.12f, 0.78f}, {0.04f, 0.62f}, {0.18f, 0.5f}}, 0.05f,
                    glow.withAlpha(0.35f)));
    body.add(stroke({{-0.04f, 0.78f}, {0.12f, 0.78f}, {0.04f, 0.62f}, {0.18f, 0.5f}}, 0.022f,
                    tint(glow, 0.4f)));
    rig.part("body", "torso", body);
    rig.part("legF", "legFront",
             pic("", {paint(roundedRect({0.04f, 0.0f}, {0.32f, 0.34f}, 0.06f, 2), stone, L, 0.2f,
                            kWorldShade)}));

    eng::VectorArt head;
    head.add(
        paint(roundedRect({-0.08f, 0.92f}, {0.3f, 1.22f}, 0.07f, 3), stone, L, 0.25f, kWorldShade));
    // The dark slot spans y = 1.04 to 1.10 and both eyes sit on its middle line, 1.07; a
    // half-height of 0.025 keeps them inside it.
    head.add(paint(rect({0.0f, 1.04f}, {0.3f, 1.1f}), shade(stone, 0.5f, kWorldShade), 0, 0,
                   kWorldShade));
    face::glowEye(head, {0.12f, 1.07f}, {0.045f, 0.025f}, glow);
    face::glowEye(head, {0.24f, 1.07f}, {0.04f, 0.022f}, glow);
    head.add(flat({{-0.08f, 1.16f}, {0.14f, 1.2f}, {0.0f, 1.22f}, {-0.08f, 1.2f}}, moss));
    rig.part("head", "head", head);
    rig.part("armF", "armFront", boulderArm({0.36f, 0.86f}, stone));

    eng::Animation& w = rig.walk(1.1f);
    // The bob is negative here, so the hips sink by 0.03 between strides instead of rising, which
    // gives a heavy tread. bipedWalk does not key "body", so the roll on the next line does not
    // overlap a track it made.
    bipedWalk(w, 1.1f, 12, 10, -0.03f, 2);
    w.rotate("body").key(0, 3, Curve::EaseInOut).key(0.55f, -3, Curve::EaseInOut).key(1.1f, 3);
    return rig.finish({0.85f, 1.1f}, 1);
}

// Builds a figure with no legs or hip. The body bone pivots on the ground at {0, 0}, so turning it
// rocks the whole snowman on its base. The scarf tail hangs from the head bone and picks up the
// head's turn as well.
EnemyArt snowMan() {
    FigureRig rig("SnowMan", 2.1f);
    const float L = rig.line(), T = rig.thin();
    const Color snowC = h(0xffffff), scarf = h(0x2fa05a), hat = h(0x2a2a3a), band = h(0xe8413c),
                wood = h(0x7a5234), mitten = h(0xe8413c);
    rig.bone("root", "", {0, 0});
    rig.bone("body", "root", {0, 0});
    rig.bone("head", "body", {0.03f, 0.86f});
    rig.bone("armF", "body", {0.3f, 0.74f});
    rig.bone("armB", "body", {-0.3f, 0.74f});
    rig.bone("scarf", "head", {-0.12f, 0.86f});

    // Draws a branch from `a` to `b` with a twig leaving its midpoint. Both dark strokes come
    // before both wood strokes: the wood is 0.025 narrower, leaving a rim of 0.0125 on each side,
    // and no dark line cuts across the fork. The glove goes last to cover the end at `b`.
    auto branchArm = [&](Vec2 a, Vec2 b, Vec2 fork, Color glove) {
        eng::VectorArt t;
        t.add(stroke({a, b}, 0.06f, kInk));
        t.add(stroke({(a + b) * 0.5f, fork}, 0.05f, kInk));
        t.add(stroke({a, b}, 0.035f, wood));
        t.add(stroke({(a + b) * 0.5f, fork}, 0.025f, wood));
        t.add(paint(circle(b, 0.07f, 14), glove, L, 0.2f, kWorldShade));
        return t;
    };
    rig.part("armB", "armBack",
             branchArm({-0.3f, 0.74f}, {-0.58f, 0.95f}, {-0.5f, 1.05f},
                       shade(mitten, 0.2f, kWorldShade)));
    rig.part("scarf", "scarfTail",
             pic("", {paint({{-0.1f, 0.86f}, {-0.2f, 0.84f}, {-0.42f, 0.56f}, {-0.3f, 0.52f}},
                            scarf, L, 0.2f, kWorldShade)}));

    eng::VectorArt body;
    body.add(paint(Path({-0.44f, 0.08f})
                       .cubic({-0.56f, 0.5f}, {-0.3f, 0.9f}, {0.0f, 0.9f}, 12)
                       .cubic({0.3f, 0.9f}, {0.56f, 0.5f}, {0.44f, 0.08f}, 12)
                       .quad({0.0f, -0.02f}, {-0.44f, 0.08f}, 6)
                       .done(),
                   snowC, L, 0.18f, kWorldShade));
    body.add(flat(ellipse({-0.16f, 0.68f}, 0.14f, 0.08f, 12), h(0xffffff)));
    // The buttons drift left as they go down, x = 0.300, 0.291 and 0.282, and sit well right of
    // centre because the body is turned toward +x.
    for (float y : {0.62f, 0.44f, 0.26f})
        body.add(flat(circle({0.3f - (0.62f - y) * 0.05f, y}, 0.045f, 10), h(0x2a2a38)));
    rig.part("body", "body", body);

    eng::VectorArt head;
    head.add(paint(circle({0.04f, 1.08f}, 0.3f, 30), snowC, L, 0.15f, kWorldShade));
    head.add(paint({{-0.28f, 0.9f}, {0.3f, 0.9f}, {0.32f, 0.8f}, {-0.3f, 0.78f}}, scarf, L, 0.2f,
                   kWorldShade));
    for (float x : {-0.16f, 0.02f, 0.2f})
        head.add(flat(rect({x, 0.79f}, {x + 0.06f, 0.9f}), tint(scarf, 0.5f)));
    for (Vec2 c : {Vec2{0.1f, 1.14f}, Vec2{0.24f, 1.13f}})
        head.add(flat(circle(c, 0.04f, 10), h(0x2a2a38)));
    head.add(
        paint({{0.24f, 1.07f}, {0.26f, 1.01f}, {0.5f, 1.03f}}, h(0xff8a2a), T, 0.2f, kWorldShade));
    // Five dots form the smile. The half sine lowers the middle one most: y = 0.96 at both ends,
    // about 0.946 next to them and 0.94 in the middle. The divisor 4 is the dot count less one, so
    // change it with the loop limit.
    for (int i = 0; i < 5; ++i) {
        float x = 0.04f + 0.05f * float(i);
        head.add(flat(circle({x, 0.96f - 0.02f * std::sin(eng::kPi * float(i) / 4.0f)}, 0.02f, 8),
                      h(0x2a2a38)));
    }
    face::blush(head, {0.0f, 1.02f}, 0.05f);
    // The brim is centred on x = 0.04, as the head circle is. The tall part of the hat starts at
    // 1.32, inside the brim that ends at 1.34, so no seam shows between them.
    head.add(
        paint(roundedRect({-0.34f, 1.28f}, {0.42f, 1.34f}, 0.03f, 2), hat, L, 0.15f, kWorldShade));
    head.add(paint(rect({-0.2f, 1.32f}, {0.28f, 1.66f}), hat, L, 0.15f, kWorldShade));
    head.add(flat(rect({-0.2f, 1.36f}, {0.28f, 1.43f}), band));
    head.add(flat(rect({-0.14f, 1.46f}, {-0.1f, 1.62f}), tint(hat, 0.25f)));
    rig.part("head", "head", head);
    rig.part("armF", "armFront", branchArm({0.3f, 0.74f}, {0.6f, 0.9f}, {0.62f, 0.76f}, mitten));

    eng::Animation& w = rig.walk(1.0f);
    // The body rocks between -5 and 5 and is upright around 0.25 and 0.75, when the lift below
    // peaks at 0.04. It therefore hops from side to side and is down at each full lean.
    w.rotate("body").key(0, -5, Curve::EaseInOut).key(0.5f, 5, Curve::EaseInOut).key(1.0f, -5);
    w.translate("body")
        .key(0, {0, 0})
        .key(0.25f, {0, 0.04f})
        .key(0.5f, {0, 0})
        .key(0.75f, {0, 0.04f})
        .key(1.0f, {0, 0});
    sway(w, "armF", 1.0f, 18);
    sway(w, "armB", 1.0f, 14, 0.5f);
    sway(w, "scarf", 1.0f, 10, 0.25f);
    // The head turns against the body. As its child it inherits the body's angle, so at time 0 the
    // net tilt is -5 + 3 = -2 and the face stays nearly level.
    w.rotate("head").key(0, 3, Curve::EaseInOut).key(0.5f, -3, Curve::EaseInOut).key(1.0f, 3);
    return rig.finish({0.85f, 1.3f}, 1);
}

EnemyArt fireGiant() {
    FigureRig rig("FireGiant", 2.8f);
    const float L = rig.line(), T = rig.thin();
    const Color magma = h(0xff7a2a), hot = h(0xffd24a), rock = h(0x4a3034), dark = h(0x2e1c20);
    rig.bone("root", "", {0, 0});
    rig.bone("hip", "root", {0, 0.3f});
    rig.bone("legF", "hip", {0.14f, 0.3f});
    rig.bone("legB", "hip", {-0.14f, 0.3f});
    rig.bone("body", "hip", {0, 0.3f});
    rig.bone("head", "body", {0.08f, 0.92f});
    rig.bone("flames", "head", {0.06f, 1.12f});
    rig.bone("armF", "body", {0.34f, 0.84f});
    rig.bone("armB", "body", {-0.34f, 0.84f});

    // Fills one rock outline and adds no crack; rockArm puts the glowing stroke on top. Rounding
    // the points is up to the caller.
    auto crackedPlate = [&](Points pts, Color c) {
        eng::VectorArt a;
        a.add(paint(pts, c, L, 0.25f, kWorldShade));
        return a;
    };
    // Offsets are from the shoulder `s`. The fist circle spans 0.29 to 0.63 below it and so just
    // overlaps the upper arm, which ends near 0.3. With s.y at 0.84 the fist's lowest point is y =
    // 0.21.
    auto rockArm = [&](Vec2 s, Color c) {
        eng::VectorArt a = crackedPlate(smooth({{s.x - 0.12f, s.y + 0.08f},
                                                {s.x + 0.14f, s.y + 0.06f},
                                                {s.x + 0.16f, s.y - 0.3f},
                                                {s.x - 0.12f, s.y - 0.3f}},
                                               3),
                                        c);
        a.add(paint(circle({s.x + 0.04f, s.y - 0.46f}, 0.17f, 18), c, L, 0.25f, kWorldShade));
        a.add(stroke({{s.x - 0.04f, s.y - 0.4f}, {s.x + 0.06f, s.y - 0.5f}}, T, magma));
        return a;
    };
    eng::VectorArt halo;
    // The halo shares the body bone with the torso, so the glow moves with it, but goes in first
    // to stay behind the limbs. Its radius of 0.62 lets it show past the torso, which is about
    // 0.46 to each side.
    halo.add(flat(circle({0.0f, 0.7f}, 0.62f, 32), magma.withAlpha(0.12f)));
    rig.part("body", "halo", halo);
    rig.part("armB", "armBack", rockArm({-0.36f, 0.84f}, shade(rock, 0.2f, kWorldShade)));
    rig.part("legB", "legBack",
             pic("", {paint(roundedRect({-0.3f, 0.0f}, {-0.02f, 0.36f}, 0.07f, 2),
                            shade(rock, 0.2f, kWorldShade), L, 0.2f, kWorldShade)}));

    eng::VectorArt body;
    body.add(paint(smooth({{-0.38f, 0.32f},
                           {-0.46f, 0.76f},
                           {-0.26f, 1.0f},
                           {0.28f, 1.0f},
                           {0.46f, 0.76f},
                           {0.38f, 0.32f},
                           {0.0f, 0.26f}},
                          4),
                   magma, L, 0.0f, kWorldShade));
    // The bright core must go in before the plates, since only what they leave open stays visible
    // as cracks. Plate corners set the crack widths: the two upper plates end at x = -0.02 and
    // start at 0.04, a gap of 0.06.
    body.add(flat(ellipse({0.04f, 0.62f}, 0.22f, 0.2f, 18), hot));
    // Plates of cooled rock over the glowing core; the cracks between them glow.
    body.add(
        paint({{-0.4f, 0.58f}, {-0.3f, 0.98f}, {-0.02f, 0.98f}, {-0.08f, 0.74f}, {-0.22f, 0.56f}},
              rock, T, 0.2f, kWorldShade));
    body.add(paint({{0.04f, 0.98f}, {0.3f, 0.97f}, {0.44f, 0.72f}, {0.2f, 0.76f}}, rock, T, 0.2f,
                   kWorldShade));
    body.add(paint({{-0.34f, 0.34f}, {-0.1f, 0.3f}, {-0.06f, 0.46f}, {-0.3f, 0.5f}}, rock, T, 0.2f,
                   kWorldShade));
    body.add(paint({{0.12f, 0.3f}, {0.36f, 0.34f}, {0.4f, 0.56f}, {0.18f, 0.46f}}, rock, T, 0.2f,
                   kWorldShade));
    rig.part("body", "body", body);
    rig.part("legF", "legFront",
             pic("", {paint(roundedRect({0.0f, 0.0f}, {0.3f, 0.36f}, 0.07f, 2), rock, L, 0.2f,
                            kWorldShade),
                      stroke({{0.08f, 0.26f}, {0.18f, 0.16f}, {0.14f, 0.06f}}, T, magma)}));

    eng::VectorArt flames;
    // Each flame is 0.12 wide and they are 0.08 apart, so neighbours overlap. The sine makes the
    // heights uneven within 0.1 to 0.3: about 0.28, 0.22, 0.10, 0.24 and 0.27 for i = 0 to 4.
    // Nothing is random, so the shape is the same on each build.
    for (int i = 0; i < 5; ++i) {
        float x = -0.12f + 0.08f * float(i), hgt = 0.2f + 0.1f * std::sin(float(i) * 1.9f + 1.0f);
        flames.add(paint(Path({x - 0.06f, 1.1f})
                             .quad({x - 0.05f, 1.1f + hgt * 0.6f}, {x - 0.02f, 1.1f + hgt}, 4)
                             .quad({x + 0.07f, 1.1f + hgt * 0.5f}, {x + 0.06f, 1.1f}, 4)
                             .done(),
                         i % 2 ? hot : magma, T, 0, kWorldShade));
    }
    // The flames go in before the head: their flat bases at y = 1.1 lie below the top of the head
    // at 1.16 and would show if added after it.
    rig.part("flames", "flames", flames);
    eng::VectorArt head;
    head.add(
        paint(roundedRect({-0.12f, 0.9f}, {0.3f, 1.16f}, 0.09f, 3), rock, L, 0.25f, kWorldShade));
    face::glowEye(head, {0.12f, 1.04f}, {0.05f, 0.03f}, hot);
    face::glowEye(head, {0.24f, 1.03f}, {0.04f, 0.026f}, hot);
    head.add(paint(rect({0.1f, 0.93f}, {0.28f, 0.97f}), magma, 0, 0, kWorldShade));
    head.add(stroke({{0.06f, 1.1f}, {0.18f, 1.07f}}, T * 1.3f, dark));
    rig.part("head", "head", head);
    rig.part("armF", "armFront", rockArm({0.38f, 0.84f}, rock));

    eng::Animation& w = rig.walk(1.0f);
    bipedWalk(w, 1.0f, 14, 12, -0.03f, 2);
    // The flames get narrower as they get taller, and the reverse, which reads as flicker. The
    // bone's pivot at y = 1.12 is close to their bases at 1.1, so scaling moves the tips and
    // leaves the roots nearly in place.
    w.scale("flames")
        .key(0, {1, 1})
        .key(0.25f, {0.9f, 1.2f})
        .key(0.5f, {1.1f, 0.9f})
        .key(0.75f, {0.95f, 1.15f})
        .key(1.0f, {1, 1});
    return rig.finish({0.85f, 1.1f}, 1);
}

// Builds a walking tree on the bone names bipedWalk expects, so that function can drive it: the
// roots are its "legF" and "legB", the branches its arms and the face its "head".
EnemyArt oldBigTree() {
    FigureRig rig("OldBigTree", 2.85f);
    const float L = rig.line(), T = rig.thin();
    const Color bark = h(0x8a6a4a), leaves = h(0xe6a83a), leaves2 = h(0xd9702a), glow = h(0xd8ff6a);
    rig.bone("root", "", {0, 0});
    rig.bone("hip", "root", {0, 0.12f});
    rig.bone("legF", "hip", {0.14f, 0.12f});
    rig.bone("legB", "hip", {-0.14f, 0.12f});
    rig.bone("body", "hip", {0, 0.12f});
    rig.bone("crown", "body", {0.0f, 0.9f});
    rig.bone("armF", "body", {0.26f, 0.68f});
    rig.bone("armB", "body", {-0.26f, 0.7f});
    rig.bone("head", "body", {0.1f, 0.5f});

    // `dir` is 1 or -1 and mirrors the root around a.x, so one outline serves both sides. For the
    // front root, with a = {0.14, 0.16} and dir = 1, the top runs from x = 0.04 to 0.24 and the
    // toe reaches 0.44.
    auto rootFoot = [&](Vec2 a, float dir, Color c) {
        eng::VectorArt r;
        r.add(paint(Path({a.x - 0.1f * dir, a.y})
                        .quad({a.x, 0.02f}, {a.x + dir * 0.26f, 0.0f}, 6)
                        .to({a.x + dir * 0.3f, 0.05f})
                        .quad({a.x + 0.1f * dir, 0.1f}, {a.x + 0.1f * dir, a.y}, 6)
                        .done(),
                    c, L, 0.2f, kWorldShade));
        return r;
    };
    auto branch = [&](Vec2 s, Vec2 e, Color c) {
        eng::VectorArt a;
        a.add(limb(s, e, 0.07f, 0.035f, c, L));
        a.add(stroke({(s + e) * 0.5f, (s + e) * 0.5f + Vec2{0.04f, 0.14f}}, 0.04f, kInk));
        a.add(stroke({(s + e) * 0.5f, (s + e) * 0.5f + Vec2{0.04f, 0.14f}}, 0.022f, c));
        a.add(paint(circle(e + Vec2{0.02f, 0.04f}, 0.09f, 14), leaves2, T, 0.2f, kWorldShade));
        return a;
    };
    rig.part("armB", "branchBack",
             branch({-0.26f, 0.7f}, {-0.56f, 0.86f}, shade(bark, 0.25f, kWorldShade)));
    rig.part("legB", "rootBack", rootFoot({-0.14f, 0.16f}, -1, shade(bark, 0.25f, kWorldShade)));

    eng::VectorArt crown;
    const Vec2 lobes[] = {
        {-0.3f, 1.02f}, {0.0f, 1.12f}, {0.3f, 1.0f}, {-0.12f, 0.92f}, {0.18f, 0.9f}};
    // The first three lobes form the wide top row with radius 0.24; the last two are smaller, sit
    // lower and go in later, so they overlap it. The loop limit must match the number of lobes.
    for (int i = 0; i < 5; ++i)
        crown.add(paint(circle(lobes[i], i < 3 ? 0.24f : 0.2f, 24), i % 2 ? leaves2 : leaves, L,
                        0.28f, kWorldShade));
    for (Vec2 c : {Vec2{-0.28f, 1.1f}, Vec2{0.04f, 1.2f}, Vec2{0.28f, 1.08f}})
        crown.add(flat(ellipse(c, 0.08f, 0.04f, 10), tint(leaves, 0.45f)));
    rig.part("crown", "crown", crown);

    eng::VectorArt trunk;
    // The trunk goes in after the crown, so it stands in front of the foliage, which reaches down
    // to about y = 0.7 while the trunk ends at 0.86.
    Points t{{-0.32f, 0.12f}, {0.32f, 0.12f},  {0.26f, 0.4f},
             {0.22f, 0.86f},  {-0.22f, 0.86f}, {-0.26f, 0.4f}};
    trunk.add(paint(t, bark, L, 0.25f, kWorldShade));
    for (float x : {-0.18f, -0.04f, 0.16f})
        trunk.add(stroke({{x, 0.16f}, {x + 0.03f, 0.4f}, {x - 0.02f, 0.8f}}, T,
                         shade(bark, 0.35f, kWorldShade)));
    trunk.add(flat(ellipse({-0.12f, 0.6f}, 0.05f, 0.1f, 10), tint(bark, 0.2f)));
    rig.part("body", "trunk", trunk);
    rig.part("legF", "rootFront", rootFoot({0.14f, 0.16f}, 1, bark));

    // The face is a part of its own on the "head" bone, which pivots at {0.1, 0.5} inside the
    // trunk. The nod therefore moves only the face across the bark.
    eng::VectorArt faceArt;
    for (Vec2 c : {Vec2{0.06f, 0.58f}, Vec2{0.2f, 0.57f}}) {
        faceArt.add(flat(ellipse(c, 0.06f, 0.05f, 12), h(0x2a1d20)));
        face::glowEye(faceArt, c, {0.028f, 0.022f}, glow);
    }
    faceArt.add(stroke({{0.0f, 0.66f}, {0.12f, 0.63f}}, T * 1.3f));
    faceArt.add(stroke({{0.16f, 0.63f}, {0.26f, 0.66f}}, T * 1.3f));
    faceArt.add(paint(ellipse({0.14f, 0.4f}, 0.08f, 0.06f, 14), h(0x2a1d20), T, 0, kWorldShade));
    rig.part("head", "face", faceArt);
    rig.part("armF", "branchFront", branch({0.26f, 0.68f}, {0.58f, 0.82f}, bark));

    eng::Animation& w = rig.walk(1.2f);
    bipedWalk(w, 1.2f, 10, 12, 0.02f, 2);
    w.rotate("body")
        .key(0, 2.5f, Curve::EaseInOut)
        .key(0.6f, -2.5f, Curve::EaseInOut)
        .key(1.2f, 2.5f);
    // A start of 0.25 begins the sway at its peak, in phase with the trunk. The angles add up
    // because the crown is a child of the body: 2.5 + 4 = 6.5 at time 0 and -6.5 half a cycle
    // later.
    sway(w, "crown", 1.2f, 4, 0.25f);
    return rig.finish({0.7f, 1.1f}, 1);
}

} // namespace content::art::world::enemies
