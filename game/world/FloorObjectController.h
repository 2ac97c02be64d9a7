// One floor segment: on its first frame it populates itself with the enemies, obstacle and friend
// crystal the floor generator asked for, and it removes itself once the party is far past it.
#pragma once

#include "game/world/StageObjectParentController.h"

namespace eng {
class PolygonCollider2D;
}

class StageObjectController;

class FloorObjectController : public StageObjectParentController {
public:
    enum FLOOR : int32_t { LONG = 0, MIDDLE = 1, SHORT = 2, GOAL = 3 };

    const char* typeName() const override { return "FloorObjectController"; }

    eng::Ref<eng::PolygonCollider2D> pbox;
    eng::Ref<StageObjectController> soc;

    /// Finds the party, then the segment's own contact shape.
    void awake() override;
    /// Finds the floor generator on the map object and populates the segment.
    void start() override;
    /// checkDestroyDistance().
    void update() override;
    /// Populates the segment once: enemies and an obstacle, then a friend crystal, as asked.
    void setEnemyPopup();

    // Set by the floor generator before the segment's first frame.
    bool appearenemy = false;
    bool appearcrystal = false;
    int floorindex = LONG;

    /// The segment's own contact shape; all measurements are taken on its world bounding box.
    eng::PolygonCollider2D* getPbox() const;
};
