// The small kinds without weapons: slime, red crab, strawberry poison frog, little snowman, fire
// spirit and earth spirit. Figure units: feet on y = 0, body about x = -0.5 .. 0.5, facing +x.
#include "content/art/world/EnemyKinds.h"

namespace content::art::world::enemies {

using namespace kit;
using eng::Curve;

namespace {

// Takes no alpha; where a see-through colour is needed below, withAlpha is applied to the result.
constexpr Color h(unsigned rgb) {
    return Color::hex(rgb);
}
constexpr Color kWhite = h(0xffffff);

} // namespace

// Sets the pattern the other builders here follow: bones with parents before children, then parts
// from back to front, then the walk keys, and finish last. Bones and art share the same figure
// coordinates, so a bone's position is the point on the drawing about which its part turns and
// scales.
EnemyArt slime() {
    FigureRig rig("Slime", 1.7f);
    const float L = rig.line();
    const Color jelly = h(0x4fb6ff);
    rig.bone("root", "", {0, 0});
    rig.bone("body", "root", {0, 0});

    Points blob = Path({-0.5f, 0.03f})
                      .cubic({-0.53f, 0.45f}, {-0.3f, 0.84f}, {0.03f, 0.85f}, 12)
                      .cubic({0.36f, 0.85f}, {0.55f, 0.45f}, {0.5f, 0.03f}, 12)
                      .quad({0, -0.03f}, {-0.5f, 0.03f}, 8)
                      .done();
    // The path ends on its starting point, (-0.5, 0.03). Dropping that repeat keeps the closed
    // outline from having an edge of no length.
    blob.pop_back();
    eng::VectorArt body;
    body.add(paint(blob, jelly, L, 0.32f, kWorldShade));
    body.add(flat(ellipse({-0.2f, 0.6f}, 0.13f, 0.08f, 12), kWhite.withAlpha(0.75f)));
    body.add(flat(circle({-0.05f, 0.68f}, 0.035f, 8), kWhite.withAlpha(0.8f)));
    // A darker, see-through band low in the body, added after the jelly so that it shows on top of
    // it.
    body.add(flat(ellipse({0.02f, 0.1f}, 0.38f, 0.05f, 14),
                  shade(jelly, 0.35f, kWorldShade).withAlpha(0.6f)));
    face::eye(body, {0.14f, 0.45f}, {0.085f, 0.11f}, L * 0.8f);
    face::eye(body, {0.35f, 0.44f}, {0.075f, 0.1f}, L * 0.8f);
    face::mouth(body, {0.18f, 0.28f}, {0.34f, 0.28f}, 0.05f, L * 0.8f);
    face::blush(body, {0.05f, 0.3f}, 0.06f);
    rig.part("body", "jelly", body);

    // The cycle is 0.8 seconds and the last key of each track repeats the first, so the loop has
    // no jump. Width and height change against each other to keep the volume believable: 1.12 x
    // 0.86 is about 0.96 and 0.92 x 1.1 about 1.01. The body bone is at y = 0, so squashing leaves
    // the base on the ground.
    eng::Animation& w = rig.walk(0.8f);
    w.scale("body")
        .key(0, {1, 1}, Curve::EaseOut)
        .key(0.2f, {1.12f, 0.86f}, Curve::EaseOut)
        .key(0.42f, {0.92f, 1.1f}, Curve::EaseInOut)
        .key(0.62f, {1.05f, 0.96f}, Curve::EaseInOut)
        .key(0.8f, {1, 1});
    // The body stays down until 0.2, the moment of the deepest squash, then rises to 0.12 just as
    // the stretch peaks at 0.42 and is down again at 0.62. Moving one track's times without the
    // other's breaks the link between squash and hop.
    w.translate("body")
        .key(0, {0, 0})
        .key(0.2f, {0, 0}, Curve::EaseOut)
        .key(0.42f, {0, 0.12f}, Curve::EaseIn)
        .key(0.62f, {0, 0})
        .key(0.8f, {0, 0});
    return rig.finish({0.9f, 0.75f}, 0);
}

EnemyArt redCrab() {
    FigureRig rig("RedCrab", 1.6f);
    const float L = rig.line(), T = rig.thin();
    const Color shell = h(0xe8443a), belly = h(0xffd7a8);
    rig.bone("root", "", {0, 0});
    rig.bone("body", "root", {0, 0.3f});
    rig.bone("legsA", "body", {0, 0.3f});
    rig.bone("legsB", "body", {0, 0.3f});
    rig.bone("clawF", "body", {0.32f, 0.4f});
    rig.bone("clawB", "body", {-0.3f, 0.42f});

    // Draws one set of three legs, bent outwards by the sign of x. The offset also decides which
    // way the middle leg points: 0.08 gives -0.22, 0.08 and 0.38, so the middle one goes right;
    // -0.02 gives -0.32, -0.02 and 0.28, so it goes left. The two sets therefore do not cover each
    // other.
    auto legs = [&](float offset) {
        eng::VectorArt a;
        for (int i = 0; i < 3; ++i) {
            float x = -0.3f + 0.3f * float(i) + offset;
            float dir = x < 0 ? -1.0f : 1.0f;
            // A wide ink line with a narrower coloured one on top makes the outline: (0.07 - 0.04)
            // / 2 leaves 0.015 of ink on each side. Both need the same points.
            a.add(stroke({{x * 0.8f, 0.3f}, {x + dir * 0.12f, 0.2f}, {x + dir * 0.16f, 0.02f}},
                         0.07f, kInk));
            a.add(stroke({{x * 0.8f, 0.3f}, {x + dir * 0.12f, 0.2f}, {x + dir * 0.16f, 0.02f}},
                         0.04f, shade(shell, 0.15f, kWorldShade)));
        }
        return a;
    };
    // Parts are added from back to front: both leg sets, the rear claw, the shell, then the front
    // claw. Changing the order changes what covers what.
    rig.part("legsB", "legsBack", legs(0.08f));
    rig.part("legsA", "legsFront", legs(-0.02f));

    // Builds the arm from pivot to tip and a pincer whose measures are multiples of size. The
    // pivot has to match the claw bone's position, (0.32, 0.4) in front and (-0.3, 0.42) behind,
    // or the arm would swing loose from the shell.
    auto claw = [&](Vec2 pivot, Vec2 tip, float size) {
        eng::VectorArt a;
        a.add(limb(pivot, tip, 0.05f, 0.06f, shell, L));
        // The pincer's centre sits above the arm's tip. For the front claw, tip (0.5, 0.58) and
        // size 0.22 give (0.52, 0.712); the two straight segments below then cut the open mouth,
        // with its notch at about (0.531, 0.756).
        Vec2 c = tip + Vec2{0.02f, size * 0.6f};
        a.add(paint(Path({c.x - size * 0.5f, c.y - size * 0.3f})
                        .cubic({c.x - size * 0.6f, c.y + size * 0.8f},
                               {c.x + size * 0.4f, c.y + size * 1.1f},
                               {c.x + size * 0.55f, c.y + size * 0.55f}, 10)
                        .to({c.x + size * 0.05f, c.y + size * 0.2f})
                        .to({c.x + size * 0.5f, c.y + size * 0.05f})
                        .cubic({c.x + size * 0.4f, c.y - size * 0.45f},
                               {c.x - size * 0.2f, c.y - size * 0.5f},
                               {c.x - size * 0.5f, c.y - size * 0.3f}, 8)
                        .done(),
                    shell, L, 0.25f, kWorldShade));
        a.add(flat(ellipse({c.x - size * 0.15f, c.y + size * 0.35f}, size * 0.15f, size * 0.08f, 8),
                   tint(shell, 0.5f)));
        return a;
    };
    rig.part("clawB", "clawBack", claw({-0.3f, 0.42f}, {-0.42f, 0.6f}, 0.18f));

    eng::VectorArt body;
    // Eye stalks go in before the shell, whose top is at 0.6, so their lower ends near 0.5 are
    // hidden and they seem to grow from behind it.
    body.add(stroke({{0.1f, 0.5f}, {0.12f, 0.74f}}, 0.06f));
    body.add(stroke({{0.26f, 0.48f}, {0.3f, 0.72f}}, 0.06f));
    face::eye(body, {0.12f, 0.78f}, {0.07f, 0.08f}, T);
    face::eye(body, {0.31f, 0.76f}, {0.07f, 0.08f}, T);
    body.add(paint(ellipse({0, 0.38f}, 0.44f, 0.22f, 28), shell, L, 0.3f, kWorldShade));
    // Two curves between the same ends make a thin crescent: at the middle the lower one passes y
    // = 0.22 and the upper one 0.26.
    body.add(flat(Path({-0.36f, 0.3f})
                      .quad({0, 0.14f}, {0.36f, 0.3f}, 8)
                      .quad({0, 0.22f}, {-0.36f, 0.3f}, 8)
                      .done(),
                  belly));
    body.add(flat(ellipse({-0.12f, 0.5f}, 0.16f, 0.05f, 12), tint(shell, 0.45f)));
    for (float x : {-0.2f, 0.02f, 0.22f})
        body.add(flat(circle({x, 0.44f}, 0.03f, 8), shade(shell, 0.3f, kWorldShade)));
    // The negative bend curves this mouth the opposite way to the slime's 0.05.
    face::mouth(body, {0.3f, 0.3f}, {0.4f, 0.31f}, -0.02f, T);
    rig.part("body", "shell", body);
    rig.part("clawF", "clawFront", claw({0.32f, 0.4f}, {0.5f, 0.58f}, 0.22f));

    eng::Animation& w = rig.walk(0.45f);
    sway(w, "legsA", 0.45f, 8);
    // Half a cycle behind legsA, so the two sets swing against each other. The period given to
    // each sway equals the walk's 0.45; a different one would not meet its start when the loop
    // restarts.
    sway(w, "legsB", 0.45f, 8, 0.5f);
    // Two small rises in each cycle, one for each half of the leg swing. Legs and claws are
    // children of the body and ride along.
    w.translate("body")
        .key(0, {0, 0})
        .key(0.11f, {0, 0.025f})
        .key(0.22f, {0, 0})
        .key(0.34f, {0, 0.025f})
        .key(0.45f, {0, 0});
    sway(w, "clawF", 0.45f, 10, 0.25f);
    sway(w, "clawB", 0.45f, 8, 0.75f);
    return rig.finish({0.85f, 0.65f}, 0);
}

EnemyArt redFlog() {
    FigureRig rig("RedFlog", 1.75f);
    const float L = rig.line(), T = rig.thin();
    const Color skin = h(0xff3b4e), legs = h(0x2f62d8);
    rig.bone("root", "", {0, 0});
    rig.bone("body", "root", {0, 0.2f});
    rig.bone("legB", "body", {-0.25f, 0.22f});
    rig.bone("legF", "body", {0.25f, 0.18f});

    // The rear thigh and foot are added before the body, so the torso covers the top of the leg
    // and it seems to come from behind.
    eng::VectorArt back;
    back.add(paint(ellipse({-0.28f, 0.24f}, 0.2f, 0.14f, 18), legs, L, 0.25f, kWorldShade));
    back.add(paint(Path({-0.42f, 0.12f})
                       .quad({-0.5f, 0.0f}, {-0.28f, 0.01f}, 6)
                       .to({-0.12f, 0.02f})
                       .quad({-0.2f, 0.1f}, {-0.42f, 0.12f}, 6)
                       .done(),
                   legs, L, 0.2f, kWorldShade));
    rig.part("legB", "legBack", back);

    eng::VectorArt body;
    Points torso = Path({-0.46f, 0.2f})
                       .cubic({-0.5f, 0.55f}, {-0.1f, 0.7f}, {0.2f, 0.62f}, 12)
                       .cubic({0.42f, 0.58f}, {0.52f, 0.42f}, {0.48f, 0.28f}, 10)
                       .cubic({0.44f, 0.12f}, {-0.2f, 0.05f}, {-0.46f, 0.2f}, 10)
                       .done();
    torso.pop_back();
    body.add(paint(torso, skin, L, 0.3f, kWorldShade));
    // Spots go on after the torso is painted and before the highlight, which may therefore lie
    // over them.
    for (Vec2 c : {Vec2{-0.22f, 0.45f}, Vec2{-0.02f, 0.52f}, Vec2{-0.3f, 0.3f}, Vec2{0.1f, 0.35f},
                   Vec2{-0.1f, 0.25f}})
        body.add(flat(ellipse(c, 0.055f, 0.04f, 10), h(0x2a1d33)));
    body.add(flat(ellipse({-0.12f, 0.56f}, 0.14f, 0.04f, 12), tint(skin, 0.5f)));
    // Bulging eyes on top of the head: black and shiny, as the real frog's.
    for (Vec2 c : {Vec2{0.16f, 0.66f}, Vec2{0.36f, 0.62f}}) {
        // The skin-coloured bump has to stay visible as a rim around the black. The black disc is
        // moved about 0.022 off centre with radius 0.06, so it reaches 0.082 and stays inside the
        // bump's 0.09. The forward shift makes the frog look towards +x.
        body.add(paint(circle(c, 0.09f, 16), skin, L, 0.2f, kWorldShade));
        body.add(flat(circle({c.x + 0.02f, c.y + 0.01f}, 0.06f, 14), h(0x1a1220)));
        body.add(flat(circle({c.x + 0.04f, c.y + 0.03f}, 0.02f, 8), kWhite));
    }
    face::mouth(body, {0.22f, 0.36f}, {0.47f, 0.36f}, 0.04f, T);
    face::blush(body, {0.34f, 0.44f}, 0.05f, h(0xffb0b8));
    rig.part("body", "body", body);

    eng::VectorArt front;
    front.add(limb({0.25f, 0.2f}, {0.3f, 0.04f}, 0.05f, 0.045f, legs, L));
    front.add(paint(ellipse({0.35f, 0.02f}, 0.09f, 0.035f, 12), legs, L, 0.1f, kWorldShade));
    rig.part("legF", "legFront", front);

    eng::Animation& w = rig.walk(0.75f);
    // One hop per cycle: up to 0.22 at 0.3 seconds, down at 0.55, then a rest on the ground until
    // 0.75. The other tracks also have a key at 0.55, so that pose, stretch and legs meet the
    // landing together.
    w.translate("body")
        .key(0, {0, 0}, Curve::EaseOut)
        .key(0.3f, {0, 0.22f}, Curve::EaseIn)
        .key(0.55f, {0, 0})
        .key(0.75f, {0, 0});
    w.rotate("body")
        .key(0, 0)
        .key(0.15f, 8, Curve::EaseInOut)
        .key(0.45f, -4)
        .key(0.55f, 0)
        .key(0.75f, 0);
    // The legs hang from the body bone and already rise, tilt and stretch with it; these turns
    // come on top. The rear leg kicks early, reaching -40 degrees at 0.12 while the body is still
    // going up, and is back at 0 for the landing.
    w.rotate("legB")
        .key(0, 0)
        .key(0.12f, -40, Curve::EaseOut)
        .key(0.4f, -10)
        .key(0.55f, 0)
        .key(0.75f, 0);
    w.rotate("legF").key(0, 0).key(0.3f, 25).key(0.55f, 0).key(0.75f, 0);
    // The resting pose is slightly squashed, 1.08 by 0.92, not 1 by 1, so the last key has to
    // return to that same value. The widest squash, 1.1 by 0.9, falls on the landing at 0.55.
    w.scale("body")
        .key(0, {1.08f, 0.92f})
        .key(0.2f, {0.95f, 1.05f})
        .key(0.55f, {1.1f, 0.9f})
        .key(0.75f, {1.08f, 0.92f});
    return rig.finish({0.9f, 0.65f}, 0);
}

EnemyArt snowJr() {
    FigureRig rig("SnowJr", 1.2f);
    const float L = rig.line(), T = rig.thin();
    const Color snowC = h(0xffffff), scarf = h(0xe8413c), bucket = h(0x3f7fe0);
    rig.bone("root", "", {0, 0});
    rig.bone("body", "root", {0, 0});
    rig.bone("head", "body", {0.02f, 0.66f});
    rig.bone("armF", "body", {0.22f, 0.5f});
    rig.bone("armB", "body", {-0.22f, 0.5f});
    // Hung from the head and not from the body, so the scarf's tail follows the head's tilt before
    // its own sway is added.
    rig.bone("scarf", "head", {-0.1f, 0.66f});

    // Draws an arm from a to b with a side branch that starts halfway along. Both ink lines come
    // before both wood lines; finishing one branch before the other would put ink across the wood
    // at the joint.
    auto twig = [&](Vec2 a, Vec2 b, Vec2 fork) {
        eng::VectorArt t;
        Color wood = h(0x7a5234);
        t.add(stroke({a, b}, 0.075f, kInk));
        t.add(stroke({(a + b) * 0.5f, fork}, 0.06f, kInk));
        t.add(stroke({a, b}, 0.04f, wood));
        t.add(stroke({(a + b) * 0.5f, fork}, 0.03f, wood));
        return t;
    };
    rig.part("armB", "armBack", twig({-0.2f, 0.5f}, {-0.5f, 0.66f}, {-0.44f, 0.8f}));
    // Added before the body and head, so the tail hangs behind both. Its upper end lies at the
    // scarf bone, (-0.1, 0.66), where it turns.
    rig.part("scarf", "scarfTail",
             pic("", {paint({{-0.08f, 0.66f}, {-0.14f, 0.64f}, {-0.34f, 0.42f}, {-0.24f, 0.38f}},
                            scarf, L, 0.2f, kWorldShade)}));

    eng::VectorArt body;
    body.add(paint(Path({-0.36f, 0.05f})
                       .cubic({-0.46f, 0.35f}, {-0.3f, 0.74f}, {0, 0.74f}, 10)
                       .cubic({0.3f, 0.74f}, {0.46f, 0.35f}, {0.36f, 0.05f}, 10)
                       .quad({0, -0.02f}, {-0.36f, 0.05f}, 6)
                       .done(),
                   snowC, L, 0.18f, kWorldShade));
    body.add(flat(ellipse({-0.12f, 0.55f}, 0.12f, 0.07f, 12), h(0xffffff)));
    for (float y : {0.42f, 0.27f})
        body.add(flat(circle({0.22f, y}, 0.04f, 10), h(0x2a2a38)));
    rig.part("body", "body", body);

    eng::VectorArt head;
    head.add(paint(circle({0.03f, 0.88f}, 0.26f, 28), snowC, L, 0.15f, kWorldShade));
    // The scarf band covers the seam where the head, whose lowest point is at 0.62, overlaps the
    // top of the body.
    head.add(paint({{-0.24f, 0.7f}, {0.26f, 0.7f}, {0.28f, 0.62f}, {-0.26f, 0.6f}}, scarf, L, 0.2f,
                   kWorldShade));
    head.add(stroke({{-0.1f, 0.66f}, {0.16f, 0.66f}}, T, shade(scarf, 0.3f, kWorldShade)));
    for (Vec2 c : {Vec2{0.08f, 0.93f}, Vec2{0.2f, 0.92f}})
        head.add(flat(circle(c, 0.035f, 10), h(0x2a2a38)));
    head.add(
        paint({{0.2f, 0.88f}, {0.22f, 0.83f}, {0.44f, 0.85f}}, h(0xff8a2a), T, 0.2f, kWorldShade));
    // Three dots form the mouth, the outer two slightly lower: y is 0.78 less 0.2 times the
    // distance from x = 0.12, which gives 0.768, 0.78 and 0.768.
    for (float x : {0.06f, 0.12f, 0.18f})
        head.add(
            flat(circle({x, 0.78f - 0.02f * std::fabs(x - 0.12f) * 10}, 0.02f, 8), h(0x2a2a38)));
    face::blush(head, {-0.02f, 0.84f}, 0.05f);
    // A tilted bucket for a hat.
    Points hat{{-0.2f, 1.04f}, {0.2f, 1.1f}, {0.15f, 1.34f}, {-0.14f, 1.3f}};
    head.add(paint(hat, bucket, L, 0.25f, kWorldShade));
    head.add(stroke({{-0.2f, 1.06f}, {0.2f, 1.12f}}, T * 1.5f, shade(bucket, 0.3f, kWorldShade)));
    rig.part("head", "head", head);
    rig.part("armF", "armFront", twig({0.22f, 0.5f}, {0.5f, 0.7f}, {0.55f, 0.58f}));

    eng::Animation& w = rig.walk(0.6f);
    // The body rocks 6 degrees each way while the head, its child, turns 4 degrees the other way
    // on the same beat. The head therefore tilts by just 2 degrees in total and looks steady.
    w.rotate("body").key(0, -6, Curve::EaseInOut).key(0.3f, 6, Curve::EaseInOut).key(0.6f, -6);
    // The rises at 0.15 and 0.45 fall where the rocking passes upright, and the snowman is down at
    // full tilt, which reads as stepping from side to side.
    w.translate("body")
        .key(0, {0, 0})
        .key(0.15f, {0, 0.05f})
        .key(0.3f, {0, 0})
        .key(0.45f, {0, 0.05f})
        .key(0.6f, {0, 0});
    sway(w, "armF", 0.6f, 20);
    sway(w, "armB", 0.6f, 15, 0.5f);
    sway(w, "scarf", 0.6f, 12, 0.25f);
    w.rotate("head").key(0, 4, Curve::EaseInOut).key(0.3f, -4, Curve::EaseInOut).key(0.6f, 4);
    return rig.finish({0.75f, 1.05f}, 0);
}

EnemyArt fireBall() {
    FigureRig rig("FireBall", 1.4f);
    const float L = rig.line(), T = rig.thin();
    const Color outer = h(0xff5a2a), mid = h(0xffa03a), core = h(0xffe66a);
    rig.bone("root", "", {0, 0});
    rig.bone("flame", "root", {0, 0.45f});
    rig.bone("tip", "flame", {-0.05f, 0.8f});
    rig.bone("sparkF", "flame", {0.42f, 0.4f});
    rig.bone("sparkB", "flame", {-0.42f, 0.45f});

    // Traces the flame scaled by s about the figure's origin and then moved by off. Scaling alone
    // would pull a smaller flame towards the ground, so the inner layers are lifted: the outer
    // runs from y = 0.12 to 1.12, the middle from 0.166 to 0.886 and the core from 0.174 to 0.624,
    // each inside the one before.
    auto flameShape = [](float s, Vec2 off) {
        return Path({off.x + 0.0f, off.y + 0.12f * s})
            .cubic({off.x + 0.42f * s, off.y + 0.12f * s}, {off.x + 0.5f * s, off.y + 0.55f * s},
                   {off.x + 0.28f * s, off.y + 0.78f * s}, 10)
            .quad({off.x + 0.18f * s, off.y + 0.92f * s}, {off.x + 0.05f * s, off.y + 1.0f * s}, 5)
            .quad({off.x - 0.02f * s, off.y + 0.86f * s}, {off.x - 0.15f * s, off.y + 0.95f * s}, 5)
            .quad({off.x - 0.22f * s, off.y + 1.02f * s}, {off.x - 0.32f * s, off.y + 1.12f * s}, 5)
            .quad({off.x - 0.34f * s, off.y + 0.9f * s}, {off.x - 0.4f * s, off.y + 0.7f * s}, 5)
            .cubic({off.x - 0.52f * s, off.y + 0.4f * s}, {off.x - 0.38f * s, off.y + 0.12f * s},
                   {off.x + 0.0f, off.y + 0.12f * s}, 10)
            .done();
    };
    // The glow is a part of its own, added first, so the rear spark as well as the flame is drawn
    // over it. It shares the flame's bone and so moves and flickers with it.
    eng::VectorArt glow;
    glow.add(flat(circle({0, 0.6f}, 0.56f, 28), outer.withAlpha(0.18f)));
    rig.part("flame", "glow", glow);
    // A small drop with a long upper point: it reaches r below the centre and 1.4 r above, so the
    // front spark, r = 0.1 at y = 0.42, spans 0.32 to 0.56.
    auto spark = [&](Vec2 c, float r) {
        eng::VectorArt a;
        a.add(paint(Path({c.x, c.y - r})
                        .quad({c.x + r * 1.1f, c.y - r * 0.2f}, {c.x + r * 0.1f, c.y + r * 1.4f}, 6)
                        .quad({c.x - r * 1.1f, c.y - r * 0.1f}, {c.x, c.y - r}, 6)
                        .done(),
                    mid, T, 0.1f, kWorldShade));
        a.add(flat(circle({c.x, c.y - r * 0.2f}, r * 0.4f, 10), core));
        return a;
    };
    rig.part("sparkB", "sparkBack", spark({-0.46f, 0.48f}, 0.09f));

    eng::VectorArt body;
    Points outline = flameShape(1.0f, {0, 0});
    // Here and for the two inner layers, the last point repeats the first and is dropped, as with
    // the slime's outline.
    outline.pop_back();
    body.add(paint(outline, outer, L, 0.15f, kWorldShade));
    Points midShape = flameShape(0.72f, {0.02f, 0.08f});
    midShape.pop_back();
    body.add(flat(midShape, mid));
    Points coreShape = flameShape(0.45f, {0.04f, 0.12f});
    coreShape.pop_back();
    body.add(flat(coreShape, core));
    // Widens the bright core behind the face, so the dark eyes stand against a light colour.
    body.add(flat(ellipse({0.08f, 0.52f}, 0.12f, 0.14f, 12), core));
    for (Vec2 c : {Vec2{0.1f, 0.52f}, Vec2{0.28f, 0.5f}}) {
        body.add(flat(ellipse(c, 0.05f, 0.08f, 12), h(0x3a1410)));
        body.add(flat(circle({c.x + 0.015f, c.y + 0.03f}, 0.018f, 8), kWhite));
    }
    body.add(flat(ellipse({0.22f, 0.36f}, 0.06f, 0.04f, 10), h(0x7a1a10)));
    rig.part("flame", "flame", body);
    rig.part("sparkF", "sparkFront", spark({0.44f, 0.42f}, 0.1f));

    // The spirit has no legs: it floats, its flame ending 0.12 above the ground, and the walk is a
    // slow rise and fall.
    eng::Animation& w = rig.walk(0.9f);
    w.translate("flame")
        .key(0, {0, 0}, Curve::EaseInOut)
        .key(0.45f, {0, 0.07f}, Curve::EaseInOut)
        .key(0.9f, {0, 0});
    // Two flickers for each rise: tall and narrow at 0.22 and 0.67, squat at 0.45. Scaling is
    // about the flame bone at y = 0.45, so the lower edge moves a little as well.
    w.scale("flame")
        .key(0, {1, 1})
        .key(0.22f, {0.95f, 1.07f})
        .key(0.45f, {1.04f, 0.96f})
        .key(0.67f, {0.97f, 1.05f})
        .key(0.9f, {1, 1});
    w.translate("sparkF")
        .key(0, {0, 0}, Curve::EaseInOut)
        .key(0.45f, {0.03f, 0.1f}, Curve::EaseInOut)
        .key(0.9f, {0, 0});
    // The rear spark moves against the front one, sinking from 0.08 to -0.04 while the flame rises
    // 0.07, so before scaling its height changes from 0.08 to 0.03. It starts off its drawn place,
    // so the last key has to be 0.08 too, not 0.
    w.translate("sparkB")
        .key(0, {0, 0.08f}, Curve::EaseInOut)
        .key(0.45f, {-0.03f, -0.04f}, Curve::EaseInOut)
        .key(0.9f, {0, 0.08f});
    return rig.finish({0.75f, 1.05f}, 0);
}

EnemyArt mandragora() {
    FigureRig rig("Mandragora", 1.25f);
    const float L = rig.line(), T = rig.thin();
    const Color root = h(0xf2c49a), leaf = h(0x8fe04a), flower = h(0xff6fb4);
    rig.bone("root", "", {0, 0});
    rig.bone("hip", "root", {0, 0.25f});
    rig.bone("legF", "hip", {0.1f, 0.22f});
    rig.bone("legB", "hip", {-0.1f, 0.22f});
    rig.bone("body", "hip", {0, 0.3f});
    rig.bone("leaves", "body", {0, 0.82f});
    rig.bone("armF", "body", {0.28f, 0.5f});
    rig.bone("armB", "body", {-0.28f, 0.52f});
    rig.bone("head", "body", {0, 0.5f});

    // Used for arms as well as legs: a limb narrowing from 0.08 to 0.04, with a short ink line at
    // the end as a toe or finger. Each first point lies at or very near its bone, so the limb
    // turns about its thick end.
    auto rootLeg = [&](Vec2 a, Vec2 foot) {
        eng::VectorArt r;
        r.add(paint(capsule(a, foot, 0.08f, 0.04f, 6), shade(root, 0.12f, kWorldShade), L, 0.15f,
                    kWorldShade));
        r.add(stroke({foot, foot + Vec2{0.1f, -0.02f}}, T, kInk));
        return r;
    };
    rig.part("legB", "legBack", rootLeg({-0.1f, 0.24f}, {-0.16f, 0.02f}));
    rig.part("armB", "armBack", rootLeg({-0.28f, 0.52f}, {-0.44f, 0.36f}));

    eng::VectorArt leaves;
    // Adds one leaf to the shared art, so the order of the calls is the order of stacking. The
    // angle is in degrees from +x towards up: 105 with length 0.46 from (0, 0.86) puts the tip at
    // about (-0.12, 1.30). Each side's control point is 0.35 of the length out, and a quadratic
    // curve reaches half of that, so the leaf is 0.35 of its length wide.
    auto leafShape = [&](Vec2 base, float ang, float len) {
        Vec2 dir{std::cos(ang * eng::kDegToRad), std::sin(ang * eng::kDegToRad)};
        Vec2 n{-dir.y, dir.x};
        Vec2 tip = base + dir * len, mid = base + dir * (len * 0.5f);
        Points p = Path(base)
                       .quad(mid + n * (len * 0.35f), tip, 8)
                       .quad(mid - n * (len * 0.35f), base, 8)
                       .done();
        p.pop_back();
        leaves.add(paint(p, leaf, L, 0.3f, kWorldShade));
        leaves.add(stroke({base + dir * 0.05f, base + dir * (len * 0.8f)}, T * 0.8f,
                          shade(leaf, 0.35f, kWorldShade)));
    };
    leafShape({0, 0.84f}, 140, 0.4f);
    leafShape({0, 0.86f}, 105, 0.46f);
    leafShape({0, 0.86f}, 70, 0.42f);
    leafShape({0, 0.84f}, 35, 0.34f);
    // The flower comes after the leaves and so lies in front of them; being in the same art, it
    // sways with them.
    leaves.add(paint(star({0.03f, 1.28f}, 0.11f, 0.06f, 5), flower, T, 0.15f, kWorldShade));
    leaves.add(flat(circle({0.03f, 1.28f}, 0.035f, 8), h(0xffe66a)));
    rig.part("leaves", "leaves", leaves);

    eng::VectorArt body;
    Points tuber = Path({0.0f, 0.18f})
                       .cubic({0.36f, 0.2f}, {0.42f, 0.62f}, {0.2f, 0.8f}, 10)
                       .quad({0.04f, 0.9f}, {-0.2f, 0.8f}, 6)
                       .cubic({-0.42f, 0.62f}, {-0.36f, 0.2f}, {0.0f, 0.18f}, 10)
                       .done();
    // The outline starts and ends at (0, 0.18), so the repeated point goes.
    tuber.pop_back();
    body.add(paint(tuber, root, L, 0.28f, kWorldShade));
    for (float y : {0.35f, 0.5f, 0.65f})
        body.add(
            stroke({{-0.3f, y}, {-0.22f, y + 0.02f}}, T * 0.7f, shade(root, 0.35f, kWorldShade)));
    rig.part("body", "tuber", body);

    // The face is a separate part on the head bone, so it can be moved without the tuber, which
    // belongs to the body. It has to be added after the tuber or it would be hidden.
    eng::VectorArt faceArt;
    face::eye(faceArt, {0.1f, 0.58f}, {0.06f, 0.08f}, T);
    face::eye(faceArt, {0.26f, 0.57f}, {0.055f, 0.075f}, T);
    // The brows' inner ends are the lower ones, 0.66 and 0.655 against 0.68 and 0.67 outside,
    // which gives a cross look.
    faceArt.add(stroke({{0.03f, 0.68f}, {0.15f, 0.66f}}, T, kInk));
    faceArt.add(stroke({{0.21f, 0.655f}, {0.31f, 0.67f}}, T, kInk));
    faceArt.add(paint(ellipse({0.19f, 0.42f}, 0.06f, 0.07f, 12), h(0x6a2a3a), T, 0, kWorldShade));
    face::blush(faceArt, {0.0f, 0.48f}, 0.05f);
    face::blush(faceArt, {0.33f, 0.47f}, 0.04f);
    rig.part("head", "face", faceArt);
    // The front leg and arm come last, so they pass in front of the tuber and face; their rear
    // partners were added first.
    rig.part("legF", "legFront", rootLeg({0.1f, 0.24f}, {0.18f, 0.02f}));
    rig.part("armF", "armFront", rootLeg({0.28f, 0.5f}, {0.44f, 0.34f}));

    eng::Animation& w = rig.walk(0.55f);
    // The call passes no bone names, so the rig has to use the names this helper expects; check it
    // before renaming the hip, body, head, leg or arm bones. The leaves are swayed separately,
    // with the same 0.55 period so that they loop with the steps.
    bipedWalk(w, 0.55f, 28, 30, 0.04f, 3);
    sway(w, "leaves", 0.55f, 10, 0.25f);
    return rig.finish({0.75f, 0.85f}, 0);
}

} // namespace content::art::world::enemies
