// One of Quillon's stars: thrown on a physics arc (its number picks the arc), spinning, and
// sticking in the first enemy or obstacle it hits; otherwise it ends 50 units to the right.
#pragma once

#include "game/party/MoveAttackParentController.h"

class QuillonStarController : public MoveAttackParentController {
public:
    const char* typeName() const override { return "QuillonStarController"; }

    /// The star has hit and stuck.
    bool iscollision = false;

    /// Start x, distance 20, 2.6 times the run's speed (until setStarNumber).
    void awake() override;
    /// Unless stuck: distance test, then a clockwise turn of 2 degrees.
    void update() override;
    /// The first enemy or obstacle: stick in it.
    void onTriggerEnter(eng::GameObject& other) override;

    /// Distance 50, and the arc: 0 the steepest and slowest, 2 the flattest and fastest.
    void setStarNumber(int num);
};
