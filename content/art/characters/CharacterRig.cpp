/*
 * Turns a look and its drawn parts into a finished skeleton. Bones come first, parents before
 * children, because a child names its parent by the index addBone returned. Slots follow and refer
 * to those bones, and the order in which they are added is the drawing order. The animations are
 * added last, onto the complete set of bones and slots.
 */
#include "content/art/characters/CharacterRig.h"

#include "content/art/characters/RigGeometry.h"
#include "engine/render/VectorArt.h"

namespace content::art {

std::shared_ptr<eng::SkeletonData> buildCharacterSkeleton(const CharacterLook& look,
                                                          const FigureParts& parts) {
    using namespace rig;
    auto d = std::make_shared<eng::SkeletonData>(look.name);

    int root = d->addBone({.name = "root"});
    // Every bone except the root descends from spin, so turning this one bone turns the whole
    // figure about kSpin while the root stays at the feet.
    int spin = d->addBone({.name = "spin", .parent = root, .position = kSpin});
    int hip = d->addBone({.name = "hip", .parent = spin, .position = kHip});
    int legB =
        d->addBone({.name = "leg_b", .parent = hip, .position = kLegB, .length = kLegLength});
    int footB = d->addBone({.name = "foot_b", .parent = legB, .position = {0, -kLegLength}});
    int legF =
        d->addBone({.name = "leg_f", .parent = hip, .position = kLegF, .length = kLegLength});
    int footF = d->addBone({.name = "foot_f", .parent = legF, .position = {0, -kLegLength}});
    int torso = d->addBone({.name = "torso", .parent = hip, .position = kTorso});
    int back = d->addBone({.name = "back", .parent = torso, .position = kBack});
    int head = d->addBone({.name = "head", .parent = torso, .position = kHead});
    int hat = d->addBone({.name = "hat", .parent = head, .position = kHat});
    int tail = d->addBone({.name = "tail", .parent = head, .position = kTail});
    int armB = d->addBone(
        {.name = "arm_b", .parent = torso, .position = kShoulderB, .length = kArmLength});
    int handB = d->addBone({.name = "hand_b", .parent = armB, .position = {0, -kArmLength}});
    int armF = d->addBone(
        {.name = "arm_f", .parent = torso, .position = kShoulderF, .length = kArmLength});
    int handF = d->addBone({.name = "hand_f", .parent = armF, .position = {0, -kArmLength}});
    int weapon = d->addBone(
        {.name = "weapon", .parent = handF, .position = kGrip, .rotation = parts.weaponAngle});

    // Slots back to front. Empty pictures still get their slot, so every skeleton has the same
    // slots and animations may key them all.
    auto slot = [&](const char* name, int bone, const eng::VectorArt& art, bool hidden = false,
                    eng::Vec2 offset = {}, float rotation = 0) {
        // The attachment takes the slot's name, and the returned index lets a caller add more
        // pictures to the same slot.
        int s = d->addSlot({.name = name, .bone = bone, .hiddenInSetup = hidden});
        d->addAttachment(s, name, art, offset, rotation);
        return s;
    };
    slot("back", back, parts.back);
    // The back hand has no weapon bone, so the grip offset and weapon angle go on the attachment
    // instead. Keep them equal to the weapon bone's, or paired items will sit differently in the
    // two hands.
    slot("item_b", handB, parts.itemB, false, kGrip, parts.weaponAngle);
    slot("arm_b", armB, parts.armB);
    slot("hand_b", handB, parts.handB);
    slot("leg_b", legB, parts.legB);
    slot("foot_b", footB, parts.footB);
    slot("leg_f", legF, parts.legF);
    slot("foot_f", footF, parts.footF);
    slot("hair_tail", tail, parts.hairTail);
    slot("hair_back", head, parts.hairBack);
    slot("torso", torso, parts.torso);
    slot("front", torso, parts.front);
    slot("head", head, parts.head);
    // The other expressions share this slot, so whichever is shown stays above the head and below
    // the front hair and hat.
    int face = slot("face", head, parts.face);
    d->addAttachment(face, "face_blink", parts.faceBlink);
    d->addAttachment(face, "face_shout", parts.faceShout);
    slot("hair_front", head, parts.hairFront);
    slot("hat", hat, parts.hat);
    // Hidden in the setup pose, like weapon_fx below: a flash stays out of sight until an
    // animation shows its slot.
    slot("swing_fx", torso, parts.swingFx, true);
    slot("arm_f", armF, parts.armF);
    slot("weapon", weapon, parts.weapon);
    slot("held", handF, parts.held);
    slot("hand_f", handF, parts.handF);
    slot("weapon_fx", weapon, parts.weaponFx, true);

    addMovementAnimations(*d, look);
    addAttackAnimation(*d, look);
    return d;
}

} // namespace content::art
