// The world's templates, by map and kind: floor segments, enemies, obstacles, the crystal and its
// flash, the point star, the hit effects, the backgrounds and the map objects that hold them.
// Everything here is also registered with eng::Resources under the names below, so the run scene
// and other parts find them by name; within the world's own content they are used directly.
//
//   Stage_<Map>, StageBackground_<Map>         the map object and its background
//   World_Floor_<Map>_{Long,Middle,Short,Goal}  the segments of a map
//   World_Enemy_<Kind>                          the seventeen enemy kinds
//   World_Obstacle_<Map>_<n>                    a map's obstacles
//   World_FriendCrystal, World_CrystalFlash     the crystal and its opening flash
//   PointStar, "hit - blue 1", "hit - pink 1"   resources the rules load by name
#pragma once

#include <string>

namespace eng {
struct Template;
}

namespace content::world {

constexpr int kStageCount = 8;
constexpr int kFloorKinds = 4;
/// Most obstacle kinds a map has (every map has at least two).
constexpr int kMaxObstaclesPerStage = 3;

/// The map's name as the STAGE enumeration spells it ("Meadow" ... "Catsle").
const char* stageName(int stage);
/// The enemy kind's name as the ENEMY_NAME enumeration spells it ("Slime" ... "KingdomKnight").
const char* enemyName(int kind);

const eng::Template* floorTemplate(int stage, int kind);
const eng::Template* enemyTemplate(int kind);
/// Obstacle `index` (0 .. obstacleCount(stage) - 1) of a map, or nullptr past the last.
const eng::Template* obstacleTemplate(int stage, int index);
int obstacleCount(int stage);
const eng::Template* crystalTemplate();
const eng::Template* crystalFlashTemplate();
const eng::Template* starTemplate();
/// `attack`: "hit - blue 1"; otherwise the stomp's "hit - pink 1".
const eng::Template* hitEffectTemplate(bool attack);
const eng::Template* backgroundTemplate(int stage);
const eng::Template* stageTemplate(int stage);

/// The enemy kinds that walk a map, in the map template's list order.
const int* stageEnemies(int stage, int* count);

/// Registers every template above with eng::Resources (the world's content module).
void registerTemplates();

} // namespace content::world
