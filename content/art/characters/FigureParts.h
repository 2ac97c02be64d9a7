// The pictures that dress the rig for one look, each in its bone's frame (RigGeometry.h). Empty
// pictures mean the slot shows nothing for that look.
#pragma once

#include "content/art/characters/CharacterLook.h"
#include "engine/render/VectorArt.h"

#include <cstddef>

namespace content::art {

struct FigureParts {
    eng::VectorArt back;  // cape, scarf, wings, tail (back bone)
    eng::VectorArt itemB; // what the back hand holds (back hand)
    eng::VectorArt armB, handB;
    eng::VectorArt legB, footB;
    eng::VectorArt hairTail; // ponytails and long hair (tail bone)
    eng::VectorArt hairBack; // hair behind the head (head bone)
    eng::VectorArt torso;
    eng::VectorArt front; // drum, guitar (torso)
    eng::VectorArt legF, footF;
    eng::VectorArt head, face, faceBlink, faceShout;
    eng::VectorArt hairFront; // fringe and top (head bone)
    eng::VectorArt hat;       // headgear (hat bone)
    eng::VectorArt swingFx;   // the whoosh of a swing (torso)
    eng::VectorArt armF;
    eng::VectorArt weapon; // in the weapon bone's frame
    eng::VectorArt held;   // what the front hand throws (front hand)
    eng::VectorArt handF;
    eng::VectorArt weaponFx; // muzzle flash or tip glow (weapon bone)
    /// Setup rotation of the weapon bone, degrees: how the hand holds the weapon.
    float weaponAngle = 0;
};

/// True when `table` holds one painter per kind, in the order of the kinds' enum, so that a
/// kind indexes its painter.
template <class Painter, size_t N>
constexpr bool oneEntryPerKind(const Painter (&table)[N], size_t kinds) {
    if (N != kinds) return false;
    for (size_t i = 0; i < N; ++i)
        if (size_t(table[i].kind) != i) return false;
    return true;
}

/// Draws every part of `look`.
FigureParts drawFigure(const CharacterLook& look);

// The pieces, by part of the body (BodyParts.cpp, HeadParts.cpp, GearParts.cpp).
void drawBody(const CharacterLook& look, FigureParts& parts);
void drawHead(const CharacterLook& look, FigureParts& parts);
void drawHair(const CharacterLook& look, FigureParts& parts);
void drawHeadgear(const CharacterLook& look, FigureParts& parts);
void drawGear(const CharacterLook& look, FigureParts& parts);

} // namespace content::art
