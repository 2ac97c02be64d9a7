// The pictures of the world's templates: each function adds the renderers (sprites, skeletons,
// particles) of one piece to its object, drawn from the world art. The templates own the
// physics and the behaviours; this is where their look comes from.
#pragma once

#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace content::world::look {

/// What the template needs of a figure it builds a body around.
struct Figure {
    /// The body's box in the object's own units (before its scale), its bottom on the feet at
    /// the origin.
    eng::Vec2 body{1, 1};
    /// The figure's height in game units (at the object's scale).
    float height = 1;
    /// True when the figure is a skeleton (it fades through its skeleton's alpha), false for a
    /// sprite.
    bool skeleton = false;
};

/// A floor segment's block; `size` is its contact box (pivot at the box's centre).
void floor(eng::GameObject& segment, int stage, int kind, eng::Vec2 size);
/// The seam picture at a floor block's right end, drawn over both blocks; starts hidden.
void floorJoint(eng::GameObject& joint, int stage, float height);
/// The goal gate standing on the goal segment (its feet at the object's origin).
void goalGate(eng::GameObject& gate, int stage);
/// An enemy of `kind` (an ENEMY_NAME value), walking, facing right; sets the object's scale to
/// the kind's size (the figure is one unit wide at scale 1).
Figure enemy(eng::GameObject& enemy, int kind);
/// How many obstacle looks a map has (at least two).
int obstacleCount(int stage);
/// Obstacle `index` of a map, scaled like the enemies.
Figure obstacle(eng::GameObject& obstacle, int stage, int index);
/// The crystal's gem: the box a trigger should cover, in the object's units (centre, size).
eng::Bounds crystalGem();
void star(eng::GameObject& star);
void crystal(eng::GameObject& crystal);
void crystalFlash(eng::GameObject& flash);
/// The attack's blue slash or the stomp's pink burst.
void hitEffect(eng::GameObject& effect, bool attack);
/// Sheet `index` of background layer `layer`, drawn at the layer's parallax.
void sheet(eng::GameObject& sheet, int stage, int layer, int index);
/// The parallax a background layer was painted for, and the world height of its horizon.
float layerParallax(int layer);
float layerHeight(int layer);

} // namespace content::world::look
