// Each character's "Attack": its length is how long the attack area stays on, and the named
// events in it are what the character's behaviour launches on. Attacks play on track 1 over the
// run or a jump, so they key the upper body only (never the legs, the hip or the spin bone).
#include "content/art/characters/CharacterRig.h"

#include "engine/anim/Animation.h"

#include <string>

namespace content::art {

using eng::Curve;

namespace {

constexpr Curve kIn = Curve::EaseIn;
constexpr Curve kOut = Curve::EaseOut;
constexpr Curve kBoth = Curve::EaseInOut;

/// The front arm's resting angle at the end of an attack, matching how the run carries it.
float restArm(const CharacterLook& look) {
    // Each attack closes its front arm track on this value. Without a held weapon it is -10;
    // otherwise the gatling rests at -70, the guitar at -25 and other weapons at -50.
    if (look.carry != Carry::Hold) return -10;
    return look.weapon == Weapon::Gatling ? -70 : look.weapon == Weapon::Guitar ? -25 : -50;
}

/// The weapon bone's key that points the weapon `aim` degrees from straight up (90 = dead
/// ahead) while the front arm is at `arm`.
float aimWeapon(float weaponAngle, float arm, float aim) {
    // The arm's angle, the weapon's setup angle and this key add up to `aim`. For a setup angle of
    // 30, an arm at -90 and an aim of 90, the key is 90 - 30 + 90 = 150.
    return aim - weaponAngle - arm;
}

// `until` should fall before the attack's end, so the normal face is back when the track finishes.
void shout(eng::Animation& a, float until) {
    a.attachment("face").key(0, "face_shout").key(until, "face");
}

// Times are in seconds; callers whose attack varies in length scale them by that length first.
void flash(eng::Animation& a, const char* slot, const char* attachment, float from, float to) {
    a.attachment(slot).key(from, attachment).key(to, "");
}

// An overhead blow keyed in fractions of d, so it stretches with the attack. The arm winds back
// until 0.3 d, then strikes through 165 degrees, from -205 to -40, by 0.5 d. For d = 0.5 that is
// the stretch from 0.15 to 0.25 s.
void swing(eng::Animation& a, const CharacterLook& look, float d) {
    a.rotate("arm_f")
        .key(0, -150, kIn)
        .key(0.3f * d, -205, kOut)
        .key(0.5f * d, -40, kBoth)
        .key(0.8f * d, -55, kBoth)
        .key(d, restArm(look));
    a.rotate("weapon").key(0, 0).key(0.3f * d, 10, kOut).key(0.5f * d, 55).key(d, 15);
    a.rotate("arm_b").key(0, 20).key(0.5f * d, 55, kBoth).key(d, 10);
    a.rotate("torso").key(0, -6).key(0.3f * d, -12, kOut).key(0.5f * d, 18, kBoth).key(d, 8);
    a.rotate("head").key(0, 0).key(0.5f * d, -8, kBoth).key(d, -3);
    // Appears just after the strike begins at 0.3 d and outlasts its end at 0.5 d; move it along
    // with those arm keys.
    flash(a, "swing_fx", "swing_fx", 0.34f * d, 0.66f * d);
    shout(a, 0.9f * d);
}

// Unlike the swing there is no wind-up: the first pose is already drawn back, and the arm crosses
// 185 degrees, from 70 to -115, in the first quarter. The blow therefore answers the press at
// once.
void slash(eng::Animation& a, const CharacterLook& look, float d) {
    a.rotate("arm_f")
        .key(0, 70, kOut)
        .key(0.25f * d, -115, kBoth)
        .key(0.6f * d, -120, kBoth)
        .key(d, restArm(look));
    a.rotate("weapon").key(0, -40, kOut).key(0.25f * d, 45).key(d, 10);
    a.rotate("arm_b").key(0, -40, kOut).key(0.25f * d, 50).key(d, 10);
    a.rotate("torso").key(0, -12, kOut).key(0.25f * d, 16, kBoth).key(d, 5);
    a.rotate("head").key(0, 4).key(0.25f * d, -6).key(d, -2);
    flash(a, "swing_fx", "swing_fx", 0.06f * d, 0.5f * d);
    shout(a, 0.9f * d);
}

// Starts fully wound and whips the arm through 230 degrees by 0.22 d, because the object flies as
// the attack begins.
void throwAtPress(eng::Animation& a, const CharacterLook& look, float d) {
    a.rotate("arm_f")
        .key(0, 125, kOut)
        .key(0.22f * d, -105, kBoth)
        .key(0.5f * d, -85, kBoth)
        .key(d, restArm(look));
    a.rotate("arm_b").key(0, -35, kOut).key(0.22f * d, 40).key(d, 0);
    a.rotate("torso").key(0, -9, kOut).key(0.22f * d, 13, kBoth).key(d, 4);
    a.rotate("head").key(0, 2).key(0.22f * d, -6).key(d, -2);
    // The object is back in the hand at 0.85 d, the same moment the shouting face ends.
    a.attachment("held").key(0, "").key(0.85f * d, "held");
    shout(a, 0.85f * d);
}

void cast(eng::Animation& a, const CharacterLook& look, const FigureParts& parts, float d) {
    bool gun = look.weapon == Weapon::RayGun;
    float arm = gun ? -90.0f : -98.0f;
    // A ray gun points dead ahead, a trident slightly lower at 95, and other weapons tilt up at 60
    // degrees from vertical.
    float aim = gun ? 90.0f : look.weapon == Weapon::Trident ? 95.0f : 60.0f;
    // Solved for the arm's pose at 0.16 d. A weapon that is neither ray gun nor trident gets 60 -
    // weaponAngle + 98, or 158 less its setup angle.
    float w = aimWeapon(parts.weaponAngle, arm, aim);
    a.rotate("arm_f")
        .key(0, -55, kOut)
        .key(0.16f * d, arm, kBoth)
        .key(0.7f * d, arm + 3, kBoth)
        .key(d, restArm(look));
    // Starts at 40 percent of the aiming turn and completes it at 0.16 d, together with the arm.
    // The two keys have to share that time, as w is only right for that arm angle.
    a.rotate("weapon").key(0, w * 0.4f, kOut).key(0.16f * d, w, kBoth).key(0.7f * d, w).key(d, 0);
    a.rotate("arm_b").key(0, 20, kOut).key(0.16f * d, 45).key(d, 10);
    a.rotate("torso").key(0, 0, kOut).key(0.16f * d, 9, kBoth).key(d, 3);
    a.rotate("head").key(0, 0).key(0.16f * d, -4).key(d, -2);
    flash(a, "weapon_fx", "weapon_fx", 0.04f * d, 0.62f * d);
    shout(a, 0.8f * d);
}

// Times are plain seconds up to 0.6, not fractions of the attack's length, so changing
// attackSeconds does not move the shots. Equal arm keys at 0.1 and 0.12, and again at 0.3 and
// 0.36, hold the aim still before each shot.
void twoShots(eng::Animation& a, const CharacterLook& look) {
    // Aim, fire, kick back; aim, fire, kick back; twirl down.
    a.rotate("arm_f")
        .key(0, -40, kOut)
        .key(0.1f, -90)
        .key(0.12f, -90, kOut)
        .key(0.17f, -114, kBoth)
        .key(0.3f, -90)
        .key(0.36f, -90, kOut)
        .key(0.41f, -114, kBoth)
        .key(0.5f, -95, kBoth)
        .key(0.6f, restArm(look));
    a.rotate("weapon").key(0, 0).key(0.45f, 0, kBoth).key(0.6f, -30);
    a.rotate("arm_b").key(0, 20).key(0.6f, 25);
    a.rotate("torso")
        .key(0, 0)
        .key(0.12f, 5, kOut)
        .key(0.17f, -5, kBoth)
        .key(0.36f, 5, kOut)
        .key(0.41f, -5, kBoth)
        .key(0.6f, 2);
    a.rotate("head").key(0, 0).key(0.12f, -4).key(0.6f, -2);
    flash(a, "weapon_fx", "weapon_fx", 0.12f, 0.17f);
    a.attachment("weapon_fx").key(0.36f, "weapon_fx").key(0.41f, "");
    // Each event shares its time with the start of a muzzle flash and of the arm's kick from -90
    // to -114; shift all three together.
    a.event(0.12f, "FireGunShot1");
    a.event(0.36f, "FireGunShot2");
    shout(a, 0.5f);
}

// Keyed in plain seconds, ending at 0.55. The front arm throws first while the back arm is still
// winding up.
void doubleThrow(eng::Animation& a, const CharacterLook& look) {
    // The front sickle flies at the press, the back one at "originalThrowAttack".
    a.rotate("arm_f")
        .key(0, 90, kOut)
        .key(0.1f, -110, kBoth)
        .key(0.3f, -70, kBoth)
        .key(0.55f, restArm(look));
    // Winds back to 135 at 0.22 s, then whips through 247 degrees to -112 at 0.34 s, the instant
    // the second sickle is launched.
    a.rotate("arm_b")
        .key(0, 20, kBoth)
        .key(0.22f, 135, kIn)
        .key(0.34f, -112, kBoth)
        .key(0.55f, -10);
    a.rotate("torso")
        .key(0, -5)
        .key(0.1f, 12, kBoth)
        .key(0.22f, -8, kIn)
        .key(0.34f, 14, kBoth)
        .key(0.55f, 4);
    a.rotate("head").key(0, 0).key(0.1f, -5).key(0.34f, -6).key(0.55f, -2);
    a.attachment("weapon").key(0, "").key(0.46f, "weapon");
    // The back sickle's attachment changes at 0.34 s, exactly with the launch event, so the drawn
    // one gives way to the flying one. It returns at 0.5 s, after the front weapon at 0.46 s.
    a.attachment("item_b").key(0, "item_b").key(0.34f, "").key(0.5f, "item_b");
    a.event(0.34f, "originalThrowAttack");
    shout(a, 0.48f);
}

// Plain seconds again, ending at 0.5. Between 0.12 and 0.22 s the arm passes from 75 to -135, and
// the release comes at the end of that stroke.
void lobThrow(eng::Animation& a, const CharacterLook& look) {
    // Wind back low, then an underhand lob: the bomb leaves the hand at "originalAttack".
    a.rotate("arm_f")
        .key(0, 30, kOut)
        .key(0.12f, 75, kIn)
        .key(0.22f, -135, kOut)
        .key(0.35f, -120, kBoth)
        .key(0.5f, restArm(look));
    a.rotate("arm_b").key(0, -20).key(0.12f, -40).key(0.22f, 45).key(0.5f, 0);
    a.rotate("torso").key(0, -4).key(0.12f, -12, kIn).key(0.22f, 14, kBoth).key(0.5f, 3);
    a.rotate("head").key(0, 2).key(0.22f, -8).key(0.5f, -2);
    // The bomb in the hand, the launch event and the end of the arm's stroke share 0.22 s;
    // separating them would show two bombs or none. The next bomb appears at 0.44 s.
    a.attachment("held").key(0, "held").key(0.22f, "").key(0.44f, "held");
    a.event(0.22f, "originalAttack");
    shout(a, 0.42f);
}

void callDown(eng::Animation& a, const CharacterLook& look, const FigureParts& parts, float d) {
    // The wand held up ahead, the free hand raised behind: the flower comes from above.
    float w = aimWeapon(parts.weaponAngle, -105, 10);
    a.rotate("arm_f")
        .key(0, -40, kOut)
        .key(0.24f * d, -105, kBoth)
        .key(0.7f * d, -100, kBoth)
        .key(d, restArm(look));
    // By 0.7 d the arm has moved 5 degrees one way and the weapon key 10 the other, so the aim
    // drifts from 10 to 5 degrees off vertical rather than freezing.
    a.rotate("weapon").key(0, 0, kOut).key(0.24f * d, w, kBoth).key(0.7f * d, w - 10).key(d, 0);
    a.rotate("arm_b").key(0, 20, kOut).key(0.24f * d, -165, kBoth).key(0.7f * d, -155).key(d, 10);
    a.rotate("torso").key(0, 0, kOut).key(0.24f * d, -9, kBoth).key(d, 2);
    a.rotate("head").key(0, 0, kOut).key(0.24f * d, -12, kBoth).key(d, -2);
    // Two full beats, peaking at 0.2 d and 0.6 d, before settling at 5.
    a.rotate("back")
        .key(0, 0)
        .key(0.2f * d, 28)
        .key(0.4f * d, -12)
        .key(0.6f * d, 28)
        .key(0.8f * d, -8)
        .key(d, 5);
    flash(a, "weapon_fx", "weapon_fx", 0.1f * d, 0.75f * d);
    shout(a, 0.8f * d);
}

void drum(eng::Animation& a, const CharacterLook& look, float d) {
    // A roll on the belly drum, sticks in turn.
    float s = d / 0.5f;
    a.rotate("arm_f")
        .key(0, -62, kIn)
        .key(0.06f * s, -12, kOut)
        .key(0.14f * s, -62, kIn)
        .key(0.2f * s, -12, kOut)
        .key(0.3f * s, -62, kIn)
        .key(0.36f * s, -12, kOut)
        .key(d, restArm(look));
    // Offset against the front arm so the arms reach -12 in turn: front at 0.06, back at 0.16,
    // front at 0.2, back at 0.3, front at 0.36, all times s.
    a.rotate("arm_b")
        .key(0, -12, kOut)
        .key(0.1f * s, -62, kIn)
        .key(0.16f * s, -12, kOut)
        .key(0.24f * s, -62, kIn)
        .key(0.3f * s, -12, kOut)
        .key(0.4f * s, -55, kIn)
        .key(d, -5);
    // Flips at the same times as the front arm, so the stick follows each stroke of that hand.
    a.rotate("weapon")
        .key(0, 35)
        .key(0.06f * s, -25)
        .key(0.14f * s, 35)
        .key(0.2f * s, -25)
        .key(0.3f * s, 35)
        .key(0.36f * s, -25)
        .key(d, 0);
    a.rotate("head").key(0, 0).key(0.1f * s, 8).key(0.2f * s, -2).key(0.3f * s, 8).key(d, 0);
    a.rotate("torso").key(0, 4).key(0.2f * s, 8).key(d, 3);
    shout(a, 0.9f * d);
}

// The opening takes 0.08 s and the closing begins 0.08 s before the end, so d must exceed 0.16 s
// for the keys to stay in order.
void breath(eng::Animation& a, const CharacterLook& look, float d) {
    a.rotate("arm_f").key(0, -40, kOut).key(0.08f, -95);
    a.rotate("arm_b").key(0, -20, kOut).key(0.08f, -82);
    // A tremble while the flames pour out.
    for (float t = 0.16f; t < d - 0.1f; t += 0.08f) {
        // Adding 0.5 rounds the summed-up float time to its step number before testing for even:
        // 0.16 is step 2 and 0.24 is step 3. The arms then move in opposite directions, the front
        // between -97 and -92, the back between -80 and -85.
        bool up = int(t / 0.08f + 0.5f) % 2 == 0;
        a.rotate("arm_f").key(t, up ? -97.0f : -92.0f, kBoth);
        a.rotate("arm_b").key(t, up ? -80.0f : -85.0f, kBoth);
    }
    a.rotate("arm_f").key(d - 0.08f, -95, kOut).key(d, restArm(look));
    a.rotate("arm_b").key(d - 0.08f, -82, kOut).key(d, 0);
    a.rotate("torso").key(0, 0, kOut).key(0.08f, 10).key(d - 0.08f, 8, kOut).key(d, 3);
    a.rotate("head").key(0, 0, kOut).key(0.08f, -6).key(d - 0.08f, -6).key(d, -2);
    flash(a, "weapon_fx", "weapon_fx", 0.05f, d - 0.06f);
    shout(a, d - 0.06f);
}

void strum(eng::Animation& a, const CharacterLook& look, float d) {
    float rest = restArm(look);
    // One stroke every 0.075 s, alternating 22 degrees below and 18 above the resting angle. The
    // last stroke falls before d - 0.1, leaving room to return to rest at d.
    for (int i = 0; float(i) * 0.075f < d - 0.1f; ++i)
        a.rotate("arm_f").key(float(i) * 0.075f, i % 2 ? rest + 18 : rest - 22, kBoth);
    a.rotate("arm_f").key(d, rest);
    a.rotate("arm_b").key(0, -60, kOut).key(0.1f, -78).key(d - 0.1f, -72, kBoth).key(d, -6);
    // The nods sit at fixed times up to 0.75 s, so this style needs an attack longer than that for
    // the closing key to come last.
    a.rotate("head")
        .key(0, 0, kOut)
        .key(0.15f, 16, kIn)
        .key(0.3f, -6, kOut)
        .key(0.45f, 16, kIn)
        .key(0.6f, -6, kOut)
        .key(0.75f, 16, kIn)
        .key(d, 0);
    a.rotate("torso").key(0, 0, kBoth).key(0.2f, 10, kBoth).key(0.5f, -8, kBoth).key(d, 0);
    a.rotate("hat").key(0, 0).key(0.15f, -6).key(0.3f, 4).key(0.45f, -6).key(d, 0);
    shout(a, d - 0.1f);
}

void burst(eng::Animation& a, const CharacterLook& look) {
    // A long burst from the hip, then the gun is cocked ("endOfAttack" at the burst's end).
    constexpr float kEnd = 1.1f, kLength = 1.4f;
    a.rotate("arm_f").key(0, restArm(look), kOut).key(0.08f, -88);
    a.rotate("torso").key(0, 0, kOut).key(0.08f, -6);
    // Shakes the arm and torso every 0.05 s, from 0.13 s at i = 1 to 1.08 s at i = 20, just short
    // of the burst's end.
    for (int i = 1; 0.08f + 0.05f * float(i) < kEnd; ++i) {
        float t = 0.08f + 0.05f * float(i);
        a.rotate("arm_f").key(t, i % 2 ? -85.0f : -90.0f);
        a.rotate("torso").key(t, i % 2 ? -4.0f : -7.0f);
        // Keyed one step earlier than the shake, so the first flash comes at 0.08 s, as the arm
        // reaches its firing pose.
        a.attachment("weapon_fx").key(t - 0.05f, i % 2 ? "weapon_fx" : "");
    }
    // Closes the flashing at the burst's end, whichever state the loop left it in.
    a.attachment("weapon_fx").key(kEnd, "");
    a.rotate("arm_f")
        .key(kEnd, -88, kOut)
        .key(1.2f, -125, kBoth)
        .key(1.32f, -112)
        .key(kLength, restArm(look));
    // The back hand holds at -62 through the burst, then jerks to 35 and back to -40 while the
    // front arm tips the gun up: the cocking.
    a.rotate("arm_b")
        .key(0, -30, kOut)
        .key(0.08f, -62)
        .key(kEnd, -62, kOut)
        .key(1.2f, 35, kBoth)
        .key(1.3f, -40)
        .key(kLength, -20);
    a.rotate("torso").key(kEnd, -6, kOut).key(1.2f, 4).key(kLength, 0);
    a.rotate("head").key(0, 0).key(0.08f, 3).key(kEnd, 3).key(1.2f, -6).key(kLength, 0);
    a.event(kEnd, "endOfAttack");
    shout(a, kEnd);
}

} // namespace

void addAttackAnimation(eng::SkeletonData& data, const CharacterLook& look) {
    float d = look.attackSeconds;
    // attackSeconds is the declared length for all styles, yet four use fixed times: two shots end
    // at 0.6 s, the double throw at 0.55, the lob at 0.5 and the burst at 1.4. Their looks must
    // agree with these.
    eng::Animation a("Attack", d);
    // The weapon's setup angle decides the aim; read it back from the data.
    FigureParts angles;
    // The result of the search is used directly as an index, so the skeleton must have its weapon
    // bone before this call. Only this one field is filled in, and it is the only one the aiming
    // styles read.
    angles.weaponAngle = data.bones()[size_t(data.findBone("weapon"))].rotation;
    switch (look.attack) {
    case AttackStyle::Swing:
        swing(a, look, d);
        break;
    case AttackStyle::Slash:
        slash(a, look, d);
        break;
    case AttackStyle::Throw:
        throwAtPress(a, look, d);
        break;
    case AttackStyle::Cast:
        cast(a, look, angles, d);
        break;
    case AttackStyle::TwoShots:
        // Events are declared on the skeleton under the same names the animation keys; rename them
        // in both places, and wherever the behaviour listens for them.
        data.addEvent({.name = "FireGunShot1"});
        data.addEvent({.name = "FireGunShot2"});
        twoShots(a, look);
        break;
    case AttackStyle::DoubleThrow:
        data.addEvent({.name = "originalThrowAttack"});
        doubleThrow(a, look);
        break;
    case AttackStyle::LobThrow:
        data.addEvent({.name = "originalAttack"});
        lobThrow(a, look);
        break;
    case AttackStyle::CallDown:
        callDown(a, look, angles, d);
        break;
    case AttackStyle::Drum:
        drum(a, look, d);
        break;
    case AttackStyle::Breath:
        breath(a, look, d);
        break;
    case AttackStyle::Strum:
        strum(a, look, d);
        break;
    case AttackStyle::Burst:
        data.addEvent({.name = "endOfAttack"});
        burst(a, look);
        break;
    }
    data.addAnimation(std::move(a));
}

} // namespace content::art
