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
    /// checkMagicalMode(), then checkPlayerPosition().
    void update() override;

    /// Lays one segment of kind `index` (an index into floorobjects) after the last one.
    void setNextFloor(int index);
    /// Draws cliff_width: 10, or up to 10 + (speed - 20) - 1 from running speed 22 on.
    void makeCliffWidth();
    /// Tilts a freshly laid segment by the map's angle, in a direction drawn at random.
    void setFloorRollingDirecton(FloorObjectController& foc);
    /// Lays the next segment once the leader has passed the centre of the last one.
    void checkPlayerPosition();
    /// Once per magical mode: closes the gaps ahead of the leader (segments end to end, level).
    void checkMagicalMode();

private:
    eng::Ref<eng::GameObject> floorContainer_;
};
