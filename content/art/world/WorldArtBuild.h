// The builders behind WorldArt.h: each makes a fresh picture or skeleton every call. WorldArt.cpp
// checks the numbers, caches what these return and hands out the shared copies; benchmarks call
// them directly to measure building. Arguments are in range here.
#pragma once

#include "content/art/world/WorldArt.h"

namespace content::art::world::build {

eng::VectorArt floorSegment(int stage, int kind, float width, float height);
eng::VectorArt goalGate(int stage);
eng::VectorArt floorJoint(int stage, float height);
eng::VectorArt backgroundSheet(int stage, int layer, int sheetIndex);

EnemyArt enemy(int enemy);

int obstacleCount(int stage);
ObstacleArt obstacle(int stage, int index);

eng::VectorArt pointStar();
/// The crystal as a figure: its skeleton (with "Idle") and still picture in EnemyArt's fields.
EnemyArt friendCrystal();

std::vector<EffectPart> effect(Effect which);

} // namespace content::art::world::build
