/*
 * Maps the party's own picture names onto the entries of the character art. Attack objects go
 * through attackArt, which yields a pointer to an art entry or null, and picture and pictureSize
 * both read that result, so a sprite and its box come from the same entry. Particle and effect
 * shapes are looked up by separate switches, and figures and name plates are passed straight on by
 * character number. No state is kept here.
 */
#include "content/characters/PartyArt.h"

#include "content/art/characters/CharacterArt.h"

namespace content::characters {

namespace {

using Art = content::art::AttackObject;

// The names on the two sides differ in places: GalvessaThrow is the bomb and WistaraThrow the
// flower. The address of the returned reference is handed on, so the art entry has to outlast the
// call.
const content::art::AttackPicture* attackArt(AttackPicture which) {
    switch (which) {
    case AttackPicture::QuillonStar:
        return &art::attackPicture(Art::QuillonStar);
    case AttackPicture::DravinaBullet:
        return &art::attackPicture(Art::DravinaBullet);
    case AttackPicture::DravinaCartridge:
        return &art::attackPicture(Art::DravinaCartridge);
    case AttackPicture::BellamorBlade:
        return &art::attackPicture(Art::BellamorBlade);
    case AttackPicture::VesperinWave:
        return &art::attackPicture(Art::VesperinWave);
    case AttackPicture::TamsoriaSyuriken:
        return &art::attackPicture(Art::TamsoriaShuriken);
    case AttackPicture::IxarraBlast:
        return &art::attackPicture(Art::IxarraBlast);
    case AttackPicture::DrumorahBlast:
        return &art::attackPicture(Art::DrumorahBlast);
    case AttackPicture::HestrelSickle:
        return &art::attackPicture(Art::HestrelSickle);
    case AttackPicture::GalvessaThrow:
        return &art::attackPicture(Art::GalvessaBomb);
    case AttackPicture::ZephrineLaser:
        return &art::attackPicture(Art::ZephrineLaser);
    case AttackPicture::WistaraThrow:
        return &art::attackPicture(Art::WistaraFlower);
    case AttackPicture::CorvaineFire:
    case AttackPicture::SelvarinNote:
        return nullptr; // particles only
    }
    // Reached for a value outside the enum. The switch has no default, so a compiler can warn when
    // a new picture is added without a case.
    return nullptr;
}

} // namespace

std::shared_ptr<const eng::SkeletonData> figure(int charanum) {
    return art::characterSkeleton(charanum);
}

eng::SpriteRef picture(AttackPicture which) {
    const art::AttackPicture* a = attackArt(which);
    return a ? a->sprite : nullptr;
}

eng::Vec2 pictureSize(AttackPicture which) {
    const art::AttackPicture* a = attackArt(which);
    return a ? a->size : eng::Vec2{0, 0};
}

// VesperinWave has both an attack picture and a particle shape, while CorvaineFire and
// SelvarinNote have a shape here and no attack picture.
eng::SpriteRef particlePicture(AttackPicture which) {
    switch (which) {
    case AttackPicture::CorvaineFire:
        return art::particleArt(art::ParticleArt::CorvaineFlame);
    case AttackPicture::SelvarinNote:
        return art::particleArt(art::ParticleArt::SelvarinNote);
    case AttackPicture::VesperinWave:
        return art::particleArt(art::ParticleArt::VesperinSpray);
    default:
        return nullptr;
    }
}

eng::SpriteRef effectPicture(EffectPicture which) {
    switch (which) {
    case EffectPicture::Dust:
        return art::particleArt(art::ParticleArt::DustPuff);
    case EffectPicture::Sparkle:
        return art::particleArt(art::ParticleArt::Sparkle);
    case EffectPicture::Ember:
        return art::particleArt(art::ParticleArt::CorvaineEmber);
    case EffectPicture::Notes:
        return art::particleArt(art::ParticleArt::SelvarinNotes);
    case EffectPicture::Bubble:
        return art::particleArt(art::ParticleArt::VesperinBubble);
    }
    return nullptr;
}

// The look is copied field by field in NamePlate's declared order. The two colours share a type,
// so swapping them would still compile.
NamePlate namePlate(int charanum, float textWidth) {
    art::NamePlateLook look = art::namePlateLook(charanum, textWidth);
    return {look.plate, look.size, look.text, look.textOutline};
}

} // namespace content::characters
