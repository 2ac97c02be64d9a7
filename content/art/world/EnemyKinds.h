// One builder per enemy kind, grouped by build: critters (no arms to speak of), warriors (armed
// bipeds) and giants. Each makes a fresh EnemyArt; WorldArt.cpp caches it.
#pragma once

#include "content/art/world/FigureRig.h"

namespace content::art::world::enemies {

// Critters
EnemyArt slime();
EnemyArt redCrab();
EnemyArt redFlog();
EnemyArt snowJr();
EnemyArt fireBall();
EnemyArt mandragora();
// Warriors
EnemyArt goblin();
EnemyArt orge();
EnemyArt minotaur();
EnemyArt skeletonFighter();
EnemyArt armorGhost();
EnemyArt kingdomKnight();
// Giants
EnemyArt hippo();
EnemyArt stoneGolem();
EnemyArt snowMan();
EnemyArt fireGiant();
EnemyArt oldBigTree();

/// The walk of a two-legged figure with the bones "hip", "legF", "legB", "armF", "armB" and
/// "head": legs and arms swing opposite, the hip bobs twice a cycle, the head nods.
void bipedWalk(eng::Animation& walk, float cycle, float legSwing, float armSwing, float bob,
               float nod);

/// Loops `bone`'s rotation through +a, 0, -a over the cycle, `start` (0..1, in quarters) into
/// the loop.
void sway(eng::Animation& walk, const std::string& bone, float cycle, float a, float start = 0);

} // namespace content::art::world::enemies
