// A point star dropped by a knocked-out enemy: it jumps up out of the enemy spinning clockwise,
// falls under gravity and is collected by a party member's body or stomp area (+1 to the run's
// stars). A star nobody collects vanishes after ALIVE_TIME seconds of game time.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class Rigidbody2D;
}

class PointStarController : public eng::Behaviour {
public:
    static constexpr float ALIVE_TIME = 10.0f;

    const char* typeName() const override { return "PointStarController"; }

    eng::Ref<eng::Rigidbody2D> prb;
    float remaintime = 0;

    /// The launch: an upward impulse of 25..34 and a clockwise torque of 60..119 for one step.
    void awake() override;
    /// checkAliveTime().
    void update() override;
    /// Collection by a "Player" body or a "TramplingCollider"; anything else is ignored.
    void onTriggerEnter(eng::GameObject& other) override;

    /// Counts the star's life down by the frame's game time; below 0 the star removes itself.
    void checkAliveTime();
};
