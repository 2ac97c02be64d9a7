// The floor generator on the root of a map object: lays floor segments one at a time just ahead
// of the party leader, with cliffs, height steps and tilts that depend on the map and the speed;
// the goal segment once the map's mileage goal is reached; and closes the gaps for magical mode.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace eng {
struct Template;
}

class FloorObjectController;
class PartyController;

class StageObjectController : public eng::Behaviour {
public:
    enum FLOOR_ROLLTYPE : int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };

    static constexpr float FLOOR_HEIGHT_INTERVAL = 0.01f;
    static constexpr float DEFAULT_CLIFF_WIDTH = 10.0f;

    const char* typeName() const override { return "StageObjectController"; }

    // Set in the template.
    std::vector<const eng::Template*> floorobjects; // LONG, MIDDLE, SHORT, GOAL
    std::vector<const eng::Template*> enemys;
    std::vector<const eng::Template*> obstacles;
    const eng::Template* friendcrystal = nullptr;

    eng::Ref<PartyController> pc;
    eng::Vec3 nextfloorpos;
    float nowfloorharfwidth = 0;
    float cliff_width = 0;
    FLOOR_ROLLTYPE nowfloorrolltype = CENTER;
    int nowfloorcnt = 0;
    bool isfloorsorting = false;

    /// Finds the party and lays the first segment.
    void awake() override;
    void update() override;

    void setNextFloor(int index);
    void makeCliffWidth();
    void setFloorRollingDirecton(FloorObjectController& foc);
    void checkPlayerPosition();
    void checkMagicalMode();
};
