// What makes each of the eighteen characters itself on the shared rig: a palette, a hair style,
// one silhouette feature (headgear, back piece or a big weapon), the weapon in the front hand and
// the way it attacks. The table of looks is in CharacterLook.cpp; the parts are drawn from these
// choices in FigureParts, and the rig and animations follow the attack style.
#pragma once

#include "engine/core/Math.h"

namespace content::art {

struct Palette {
    eng::Color skin;
    eng::Color hair;
    eng::Color top;    // shirt, dress, coat: the character's colour
    eng::Color bottom; // trousers or skirt
    eng::Color legs;   // stockings or trousers below the knee
    eng::Color shoes;
    eng::Color accent;  // trims, belts, the headgear's band
    eng::Color accent2; // a second, brighter detail colour (gems, stars, feathers)
    eng::Color hat;     // headgear
    eng::Color eyes;
};

enum class Hair {
    Bob,       // chin-length, round
    Ponytail,  // tied high, swinging behind
    TwinTails, // two tails
    Long,      // flowing past the shoulders
    Spiky,     // short and spiky
    Short,     // neat and short
    Pompadour, // a tall quiff
    Bun,       // a bun on top
    Hidden,    // under a hood or helmet: a fringe only
};

enum class Headgear {
    None,
    Ribbon,      // a big bow
    WizardHat,   // tall, bent, with a star
    CowboyHat,   // wide brim
    Turban,      // wrapped, with a gem
    KnightHelm,  // with a plume
    ShellClip,   // a sea shell in the hair
    NinjaHood,   // hood with mask and headband tails
    BearHood,    // round ears
    WitchHat,    // wide brim, tall crooked cone
    DragonHood,  // horns and spikes
    ReaperHood,  // deep pointed hood
    MinerHelmet, // with a lamp
    Tricorn,     // pirate hat
    SpaceHelmet, // visor and antenna
    FlowerCrown, // flowers and leaves
    Headband,    // a sweatband with tails
    Shades,      // sunglasses
    ArmyHelmet,  // round helmet with goggles
};

enum class BackPiece { None, Cape, Scarf, Wings, Tail, Backpack };

enum class Outfit {
    Dress,   // a flared skirt
    Tunic,   // a shirt over shorts
    Robe,    // long to the ankles
    Coat,    // a long coat with tails
    Armor,   // plates
    Jumpsuit // one piece
};

enum class Weapon {
    Staff,      // a wooden staff with a round top
    StarWand,   // a wand with a star
    Pistol,     // a revolver
    Scimitar,   // a curved sword
    Sword,      // a straight knight's sword
    Trident,    // a golden trident
    Shuriken,   // a throwing star in hand
    Mallet,     // a big wooden hammer
    OrbWand,    // a crooked wand with an orb
    FireGloves, // no weapon: glowing gloves
    Sickles,    // a sickle in each hand
    Pickaxe,    // a miner's pick
    Bomb,       // a round bomb in hand
    RayGun,     // a ray gun
    FlowerWand, // a flower on a stem
    Drumsticks, // one in each hand, with a drum on the belly
    Guitar,     // an electric guitar on a strap
    Gatling,    // a big gun held at the hip
};

/// The motion of the "Attack" animation.
enum class AttackStyle {
    Swing,       // overhead swing of a weapon (close-range area)
    Slash,       // a wide horizontal slash that launches a blade
    Throw,       // an overhand throw; the held object vanishes at the release
    Cast,        // a wand or weapon pushed forward, glowing at the tip
    TwoShots,    // two pistol shots with recoil (events per shot)
    DoubleThrow, // a throw with the front hand, then one with the back hand (event)
    LobThrow,    // a wind-up and an underhand lob (event at the release)
    CallDown,    // both arms raised: something comes from above and behind
    Drum,        // a drum roll on the belly drum
    Breath,      // both palms forward, flames pour out
    Strum,       // a guitar riff with head-banging
    Burst,       // a long burst from a big gun, then cocking it (event at the end of the burst)
};

/// How the front arm carries the weapon while running.
enum class Carry { Swing, Hold };

struct CharacterLook {
    const char* name;
    Palette palette;
    Hair hair;
    Headgear headgear;
    BackPiece back;
    Outfit outfit;
    Weapon weapon;
    AttackStyle attack;
    float attackSeconds;
    Carry carry;
    /// The colour cards and name plates use.
    eng::Color theme;
    /// Boys' faces have smaller eyes and no lashes.
    bool lashes;
};

/// The look of character `charanum` (0..17); the caller checks the range.
const CharacterLook& characterLook(int charanum);

} // namespace content::art
