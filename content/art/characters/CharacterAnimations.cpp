// The movements every character shares. They key the whole body; a look only changes how the
// front arm carries a big weapon. Angles follow RigGeometry.h: negative swings a limb forward,
// positive leans the torso forward and blows hair and capes back.
#include "content/art/characters/CharacterRig.h"

#include "engine/anim/Animation.h"

namespace content::art {

using eng::Curve;

namespace {

/// The front arm's angle when it carries the weapon instead of swinging.
float holdAngle(const CharacterLook& look) {
    // More negative means raised further forward: the gatling is held nearly level at -70, the
    // guitar hangs low at -25. The other weapons share -50.
    switch (look.weapon) {
    case Weapon::Gatling:
        return -70;
    case Weapon::Guitar:
        return -25;
    default:
        return -50;
    }
}

// The way of carrying decides, not the weapon, so holdAngle matters only for looks set to Hold.
bool holds(const CharacterLook& look) {
    return look.carry == Carry::Hold;
}

// Each track ends on its starting value, so the cycle can repeat without a jump. Left and right
// limbs play the same motion half a cycle, 0.3 seconds, apart.
void run(eng::SkeletonData& d, const CharacterLook& look) {
    eng::Animation a("Run", 0.6f);
    const Curve e = Curve::EaseInOut;
    // Two bounces a cycle: low on each contact, high while the legs pass.
    a.translate("spin")
        .key(0, {0, -0.05f}, Curve::EaseOut)
        .key(0.15f, {0, 0.05f}, Curve::EaseIn)
        .key(0.3f, {0, -0.05f}, Curve::EaseOut)
        .key(0.45f, {0, 0.05f}, Curve::EaseIn)
        .key(0.6f, {0, -0.05f});
    a.rotate("leg_f").key(0, -48, e).key(0.3f, 42, e).key(0.6f, -48);
    a.rotate("leg_b").key(0, 42, e).key(0.3f, -48, e).key(0.6f, 42);
    // The peak of 45 folds the foot back just after its leg starts forward: at 0.42 here, and 0.3
    // earlier, at 0.12, for the other foot.
    a.rotate("foot_f").key(0, -12).key(0.3f, 20).key(0.42f, 45).key(0.6f, -12);
    a.rotate("foot_b").key(0, 20).key(0.12f, 45).key(0.3f, -12).key(0.6f, 20);
    if (holds(look)) {
        // A held weapon only bobs by 5 degrees, in time with the body's bounce, for example from
        // -50 to -55 and back.
        float h = holdAngle(look);
        a.rotate("arm_f")
            .key(0, h, e)
            .key(0.15f, h - 5, e)
            .key(0.3f, h, e)
            .key(0.45f, h - 5, e)
            .key(0.6f, h);
    } else {
        // The free arm swings against the leg on its own side: it is back at 40 while leg_f is
        // forward at -48.
        a.rotate("arm_f").key(0, 40, e).key(0.3f, -55, e).key(0.6f, 40);
    }
    a.rotate("arm_b").key(0, -55, e).key(0.3f, 40, e).key(0.6f, -55);
    a.rotate("torso")
        .key(0, 11, e)
        .key(0.15f, 8, e)
        .key(0.3f, 11, e)
        .key(0.45f, 8, e)
        .key(0.6f, 11);
    // Head and torso keys add up to 5 at every step, 11 - 6 and 8 - 3, so the face keeps a steady
    // tilt while the torso rocks. Change the two tracks together.
    a.rotate("head")
        .key(0, -6, e)
        .key(0.15f, -3, e)
        .key(0.3f, -6, e)
        .key(0.45f, -3, e)
        .key(0.6f, -6);
    a.rotate("hat").key(0, 3, e).key(0.15f, -4, e).key(0.3f, 3, e).key(0.45f, -4, e).key(0.6f, 3);
    a.rotate("tail")
        .key(0, 22, e)
        .key(0.15f, 32, e)
        .key(0.3f, 22, e)
        .key(0.45f, 32, e)
        .key(0.6f, 22);
    // Wings flap around their rest angle, while tails and backpacks stay close and sway by 4
    // degrees. Every other back piece streams out behind at 38 to 48.
    if (look.back == BackPiece::Wings)
        a.rotate("back")
            .key(0, -8, e)
            .key(0.15f, 12, e)
            .key(0.3f, -8, e)
            .key(0.45f, 12, e)
            .key(0.6f, -8);
    else if (look.back == BackPiece::Tail || look.back == BackPiece::Backpack)
        a.rotate("back")
            .key(0, 0, e)
            .key(0.15f, 4, e)
            .key(0.3f, 0, e)
            .key(0.45f, 4, e)
            .key(0.6f, 0);
    else
        a.rotate("back")
            .key(0, 38, e)
            .key(0.15f, 48, e)
            .key(0.3f, 38, e)
            .key(0.45f, 48, e)
            .key(0.6f, 38);
    d.addAnimation(std::move(a));
}

// One slow breath, with its peak at 0.8 and its start pose again at 1.6, so it can repeat
// smoothly.
void idle(eng::SkeletonData& d, const CharacterLook& look) {
    eng::Animation a("Idle", 1.6f);
    const Curve e = Curve::EaseInOut;
    a.translate("spin").key(0, {0, 0}, e).key(0.8f, {0, -0.03f}, e).key(1.6f, {0, 0});
    // Widening by 3 percent while shortening by 3 percent keeps the torso's area almost the same,
    // so it seems to breathe rather than grow.
    a.scale("torso").key(0, {1, 1}, e).key(0.8f, {1.03f, 0.97f}, e).key(1.6f, {1, 1});
    a.rotate("torso").key(0, 0, e).key(0.8f, 2, e).key(1.6f, 0);
    a.rotate("head").key(0, 0, e).key(0.8f, -3, e).key(1.6f, 0);
    if (holds(look)) {
        float h = holdAngle(look);
        a.rotate("arm_f").key(0, h, e).key(0.8f, h + 4, e).key(1.6f, h);
    } else {
        a.rotate("arm_f").key(0, 6, e).key(0.8f, 10, e).key(1.6f, 6);
    }
    a.rotate("arm_b").key(0, -6, e).key(0.8f, -10, e).key(1.6f, -6);
    a.rotate("tail").key(0, 2, e).key(0.8f, 8, e).key(1.6f, 2);
    a.rotate("hat").key(0, 0, e).key(0.8f, 3, e).key(1.6f, 0);
    a.rotate("back").key(0, 4, e).key(0.8f, 9, e).key(1.6f, 4);
    // A single key is enough for a fixed stance: the legs stay slightly apart for the whole
    // animation.
    a.rotate("leg_f").key(0, -4);
    a.rotate("leg_b").key(0, 4);
    // The blink lasts 0.12 seconds. The key at 1.3 is needed to open the eyes again before the
    // cycle ends.
    a.attachment("face").key(0, "face").key(1.18f, "face_blink").key(1.3f, "face");
    d.addAnimation(std::move(a));
}

// The limbs snap into the leap within 0.15 seconds, while hair, back piece and hat trail on until
// 0.3. The far arm ends at 75 and a free front arm at -58, the angles JumpUp2 starts from, so keep
// those in step.
void jumpUp1(eng::SkeletonData& d, const CharacterLook& look) {
    eng::Animation a("JumpUp1", 0.3f);
    const Curve o = Curve::EaseOut;
    a.rotate("leg_f").key(0, -20, o).key(0.15f, -62);
    a.rotate("foot_f").key(0, 0, o).key(0.15f, -18);
    a.rotate("leg_b").key(0, 25, o).key(0.15f, 38);
    a.rotate("foot_b").key(0, 20, o).key(0.15f, 35);
    if (holds(look))
        a.rotate("arm_f").key(0, holdAngle(look), o).key(0.15f, holdAngle(look) - 25);
    else
        a.rotate("arm_f").key(0, -40, o).key(0.15f, -58);
    a.rotate("arm_b").key(0, -20, o).key(0.15f, 75);
    a.rotate("torso").key(0, 6, o).key(0.15f, -6);
    a.rotate("head").key(0, 0, o).key(0.15f, -6);
    a.rotate("tail").key(0, 10, o).key(0.3f, -10);
    a.rotate("back").key(0, 30, o).key(0.3f, 15);
    a.rotate("hat").key(0, -6, o).key(0.3f, 2);
    a.translate("spin").key(0, {0, -0.06f}, o).key(0.15f, {0, 0.04f});
    d.addAnimation(std::move(a));
}

void jumpUp2(eng::SkeletonData& d, const CharacterLook& look) {
    // A forward somersault, tucked, then opening up as the jump peaks.
    eng::Animation a("JumpUp2", 0.5f);
    // The full turn is done by 0.4 and then held. Since 360 looks the same as 0, the figure is
    // upright for the last 0.1 seconds.
    a.rotate("spin").key(0, 0, Curve::EaseOut).key(0.4f, 360).key(0.5f, 360);
    a.translate("spin").key(0, {0, 0}).key(0.2f, {0, 0.1f}).key(0.4f, {0, 0});
    // The tuck is held from 0.08 to 0.36, inside the 0.4 seconds of the turn, so the limbs open as
    // it finishes.
    a.rotate("leg_f").key(0, -40).key(0.08f, -80).key(0.36f, -80).key(0.5f, -40);
    a.rotate("leg_b").key(0, 20).key(0.08f, -60).key(0.36f, -60).key(0.5f, 30);
    a.rotate("foot_f").key(0, -10).key(0.5f, -15);
    a.rotate("foot_b").key(0, 20).key(0.5f, 30);
    // A held weapon stays out of the tuck and rises by 20 degrees. JumpDown picks it up at that
    // same angle: -50 goes to -70 here, then settles at -60 there.
    if (holds(look))
        a.rotate("arm_f").key(0, holdAngle(look)).key(0.5f, holdAngle(look) - 20);
    else
        a.rotate("arm_f").key(0, -58).key(0.08f, -70).key(0.36f, -70).key(0.5f, -58);
    a.rotate("arm_b").key(0, 75).key(0.08f, -60).key(0.36f, -60).key(0.5f, 90);
    a.rotate("torso").key(0, 0).key(0.08f, 20).key(0.36f, 20).key(0.5f, 0);
    a.rotate("head").key(0, 0).key(0.08f, 10).key(0.36f, 10).key(0.5f, -4);
    a.rotate("tail").key(0, 0).key(0.2f, 50).key(0.5f, 10);
    a.rotate("back").key(0, 20).key(0.2f, 70).key(0.5f, 30);
    // Eyes are shut through the roll and open at 0.38, just before the figure is upright again.
    a.attachment("face").key(0, "face_blink").key(0.38f, "face");
    d.addAnimation(std::move(a));
}

// The pose settles by 0.25, leaving the last 0.1 seconds without new keys. Hair and back piece
// swing far out, to 65 and 75, as the air pushes them up in the fall.
void jumpDown(eng::SkeletonData& d, const CharacterLook& look) {
    eng::Animation a("JumpDown", 0.35f);
    const Curve e = Curve::EaseInOut;
    a.rotate("leg_f").key(0, -50, e).key(0.25f, -28);
    a.rotate("leg_b").key(0, 30, e).key(0.25f, 22);
    a.rotate("foot_f").key(0, -15, e).key(0.25f, -8);
    a.rotate("foot_b").key(0, 35, e).key(0.25f, 25);
    if (holds(look))
        a.rotate("arm_f").key(0, holdAngle(look) - 20, e).key(0.25f, holdAngle(look) - 10);
    else
        a.rotate("arm_f").key(0, -55, e).key(0.25f, -45);
    a.rotate("arm_b").key(0, 110, e).key(0.25f, 100);
    a.rotate("torso").key(0, -4, e).key(0.25f, 2);
    a.rotate("head").key(0, -4, e).key(0.25f, 5);
    a.rotate("tail").key(0, 30, e).key(0.25f, 65);
    a.rotate("back").key(0, 40, e).key(0.25f, 75);
    a.rotate("hat").key(0, 4, e).key(0.25f, 8);
    d.addAnimation(std::move(a));
}

} // namespace

// Adds all five movements to the skeleton. Their tracks find bones and face attachments by name,
// so a renamed bone or attachment has to be renamed in the functions above too.
void addMovementAnimations(eng::SkeletonData& data, const CharacterLook& look) {
    run(data, look);
    idle(data, look);
    jumpUp1(data, look);
    jumpUp2(data, look);
    jumpDown(data, look);
}

} // namespace content::art
