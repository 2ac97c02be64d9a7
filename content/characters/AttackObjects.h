// The attack-object templates the characters launch ("Party_<Object>"): each a trigger area
// tagged "AttackCollider" on the layer of attacks, a body (kinematic for the gliding kinds, under
// gravity for the thrown ones), its behaviour and its picture. Dravina's cartridge is a small
// solid body that bounces on floors and hits nothing.
#pragma once

namespace eng {
struct Template;
}

namespace content::characters {

enum class AttackObject {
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
};

/// The template of an attack object (static storage, registered as a resource by name).
const eng::Template* attackObject(AttackObject which);

/// Registers every attack-object template as a resource.
void registerAttackObjects();

} // namespace content::characters
