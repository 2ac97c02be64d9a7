// A small map for tests of the world's behaviours: a map object with the floor generator and the
// five containers, four level segment templates of known sizes (plain boxes on the floor layer)
// and marker templates for enemies, obstacles and crystals, so a test can count and place what a
// segment carries without depending on the shipped art and enemies.
#pragma once

#include "engine/core/GameObject.h"

namespace eng {
class Scene;
struct Template;
} // namespace eng

class StageObjectController;

namespace test {

struct WorldTestMap {
    /// Half-widths of the LONG, MIDDLE, SHORT and GOAL test segments; every one is 2 high.
    static constexpr float kHalfWidth[4] = {12.0f, 8.0f, 4.0f, 6.0f};
    static constexpr float kHalfHeight = 1.0f;

    /// The map template ("TestStage"): StageObjectController wired to the templates below and
    /// the containers "Floor", "Enemy", "Obstacle", "FriendCrystal", "PointStar".
    static const eng::Template* map();
    /// The marker templates: "TestEnemy" (tag "Enemy"), "TestObstacle" (tag "Obstacle"),
    /// "TestCrystal" (tag "MagicalStone").
    static const eng::Template* enemy();
    static const eng::Template* obstacle();
    static const eng::Template* crystal();

    /// Creates the map in `scene` at the origin; its generator lays the first segment at once.
    static StageObjectController& create(eng::Scene& scene);
    /// The named container of the map that `soc` is on.
    static eng::GameObject& container(StageObjectController& soc, const char* name);
};

} // namespace test
