// The playable characters' art: eighteen looks on one shared humanoid rig, their animations,
// the pictures of the attack objects they launch, the particle pictures of their effects, the
// face icons of the ranking board and the card and name-plate looks of the home screen.
//
// Figures. characterSkeleton(n) is the rig dressed in character n's look (n = CHARANUM, 0..17).
// In skeleton space (game units):
//  - the feet stand on y = 0 at x = 0 (the object's origin is the point between the feet);
//  - every head's top is at kFigureHeadTop (2.0); hats, hair and ears reach at most kFigureTop;
//  - the body, without weapons, lies within x = +-kFigureHalfWidth;
//  - the figure faces LEFT (-x) at positive scale: the game mirrors it with a negative x scale;
//  - the characters' attacks create their objects at (2, 1.5) from the origin, ahead of the
//    weapon hand (about 1.2 high while attacking); the attack poses aim towards that point.
// Animations (all characters): "Run" (loop, 0.6 s a cycle at speed 1), "JumpUp1" (take-off
// tuck, holds its last pose), "JumpUp2" (a forward somersault, then holds), "JumpDown" (falling,
// holds), "Idle" (loop, breathing and blinking) and "Attack" (the character's own, see
// attackDuration). "Attack" keys only the upper body (arms, weapon, torso lean, head), so it
// plays on track 1 over whatever track 0 runs. Named events, on "Attack" only:
//  - Dravina: "FireGunShot1" and "FireGunShot2", one per shot;
//  - Galvessa: "originalAttack", at the release of the throw;
//  - Hestrel: "originalThrowAttack", at the release of the second sickle;
//  - Nimbrett: "endOfAttack", when the long burst of fire ends (the gun is cocked after it).
// No other animation carries events.
//
// Pictures are built once, on first use, and shared: every function returns the same object on
// every call. Call them on the main thread. bench/art_characters.cpp measures the cost of
// building them.
#pragma once

#include "engine/anim/SkeletonData.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace content::art {

/// Playable characters: CHARANUM 0 (Tessaly) to 17 (Nimbrett).
inline constexpr int kCharacterCount = 18;

/// Top of every head above the feet, game units.
inline constexpr float kFigureHeadTop = 2.0f;
/// Highest point of any hat, hair or ear, in any pose but the somersault.
inline constexpr float kFigureTop = 2.35f;
/// Half the width of the body (weapons, capes and wings not included).
inline constexpr float kFigureHalfWidth = 0.6f;
/// Where attack objects come out, relative to the feet, when the figure faces the +x way (as in
/// the run): the characters' own offset, ahead of the weapon hand.
inline constexpr eng::Vec2 kLaunchPoint{2.0f, 1.5f};

/// Animation names every character skeleton has.
namespace anim {
inline constexpr const char* Run = "Run";
inline constexpr const char* JumpUp1 = "JumpUp1";
inline constexpr const char* JumpUp2 = "JumpUp2";
inline constexpr const char* JumpDown = "JumpDown";
inline constexpr const char* Attack = "Attack";
inline constexpr const char* Idle = "Idle";
} // namespace anim

/// The skeleton of character `charanum` (0..17). Out of range: nullptr, with an error logged.
std::shared_ptr<const eng::SkeletonData> characterSkeleton(int charanum);
/// Length in seconds of the character's "Attack" at speed 1: how long an attack area stays on.
/// Out of range: 0.
float attackDuration(int charanum);
/// The character's own colour (its most visible garment): cards, name plates, UI accents.
/// Out of range: a neutral grey.
eng::Color characterColor(int charanum);

/// The character's face for the ranking board: head, hair and headgear on a round badge in the
/// character's colour, about 1 unit across, centred on the origin. Any number outside 0..17
/// (for example a record from the network that names no character) gives the unknown face, a
/// grey silhouette with a question mark; nothing is logged, the caller decides what it means.
eng::SpriteRef faceIcon(int charanum);
/// A card's backdrop for the home screen: a rounded panel 2 wide and 3 tall, centred on the
/// origin, in the character's colours with a soft pattern. Out of range: a neutral card.
eng::SpriteRef cardBackground(int charanum);

/// The look of a character's name plate: a rounded pill behind the text, in the character's
/// colour, and the text's colours.
struct NamePlateLook {
    eng::SpriteRef plate; // centred on the origin, `size` across
    eng::Vec2 size;
    eng::Color text;
    eng::Color textOutline;
};
/// The plate for a name `textWidth` units wide (the plate adds a margin). A new sprite per call;
/// call it once per character when the template is built.
NamePlateLook namePlateLook(int charanum, float textWidth);

/// The attack objects that characters launch. Each picture faces +x (the way it flies), centred
/// on its origin; thrown ones spin about the origin.
enum class AttackObject {
    QuillonStar,      // a five-pointed star, 0.7 across
    DravinaBullet,    // 0.5 long, 0.18 tall, nose at +x
    DravinaCartridge, // a brass casing 0.26 long, 0.12 tall
    BellamorBlade,    // a crescent of wind, 0.9 wide, 1.8 tall, its edge at +x
    VesperinWave,     // a curling water wave, 1.6 wide, 1.8 tall, standing on y = -0.9
    TamsoriaShuriken, // a four-bladed throwing star, 0.7 across
    IxarraBlast,      // a violet orb with rings, 1.2 across at scale 1 (it grows)
    DrumorahBlast,    // a ring of sound, 1.2 across at scale 1 (it grows)
    HestrelSickle,    // a spinning sickle, 1.1 across
    GalvessaBomb,     // a round bomb with a lit fuse, 0.8 across
    ZephrineLaser,    // a beam 3.0 long and 0.4 tall, head at +x
    WistaraFlower,    // a wind-borne flower, 0.8 across
};
struct AttackPicture {
    eng::SpriteRef sprite;
    /// The picture's box, game units; a trigger box of this size covers what the eye sees.
    eng::Vec2 size;
};
const AttackPicture& attackPicture(AttackObject which);

/// Particle pictures, one unit across, centred, for eng::ParticleSettings::art. They carry their
/// own colours: leave startColor white (or tint lightly) and fade with colorOverLifetime.
enum class ParticleArt {
    CorvaineFlame,  // a flame tongue, tip at +y (set the emitter's direction accordingly)
    CorvaineEmber,  // a small bright spark
    SelvarinNote,   // an eighth note
    SelvarinNotes,  // two beamed notes
    VesperinSpray,  // a water droplet
    VesperinBubble, // a bubble ring
    DustPuff,       // a flat puff of dust (running, take-off, landing)
    Sparkle,        // a four-pointed glint (jumps, pickups)
};
eng::SpriteRef particleArt(ParticleArt which);

/// Builds every character's pictures now, instead of at first use (a loading screen).
void prepareAllCharacterArt();

} // namespace content::art
