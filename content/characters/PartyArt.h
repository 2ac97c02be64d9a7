// The pictures the party's templates show, in one place: each character's figure and the
// attack objects' and effects' pictures. The figures and pictures themselves are drawn by the
// character art (content/art/characters); this is where the party's templates pick them up.
#pragma once

#include "engine/render/Sprite.h"

#include <memory>

namespace eng {
class SkeletonData;
}

namespace content::characters {

/// The attack objects and effect particles that have a picture of their own.
enum class AttackPicture {
    QuillonStar,
    DravinaBullet,
    DravinaCartridge,
    BellamorBlade,
    VesperinWave,
    TamsoriaSyuriken,
    IxarraBlast,
    DrumorahBlast,
    HestrelSickle,
    GalvessaThrow,
    ZephrineLaser,
    WistaraThrow,
    CorvaineFire,
    SelvarinNote,
};

/// Character `charanum`'s figure: the animations "Run", "JumpUp1", "JumpUp2", "JumpDown",
/// "Attack" (with the character's named events) and "Idle"; feet at the origin, facing left.
std::shared_ptr<const eng::SkeletonData> figure(int charanum);

/// The picture of an attack object, facing right, pivot at its centre; null when there is none.
eng::SpriteRef picture(AttackPicture which);
/// The box of that picture, game units (what a trigger area must cover); 0 without a picture.
eng::Vec2 pictureSize(AttackPicture which);

/// The particle shape (one unit across) of an effect that belongs to an attack; null for a soft
/// circle.
eng::SpriteRef particlePicture(AttackPicture which);

/// Particle shapes of the party's other effects.
enum class EffectPicture { Dust, Sparkle, Ember, Notes, Bubble };
eng::SpriteRef effectPicture(EffectPicture which);

/// A name plate: the pill behind the text (`size` across, centred) and the text's colours.
struct NamePlate {
    eng::SpriteRef plate;
    eng::Vec2 size;
    eng::Color text;
    eng::Color textOutline;
};
/// The plate of character `charanum` for a name `textWidth` units wide.
NamePlate namePlate(int charanum, float textWidth);

} // namespace content::characters
