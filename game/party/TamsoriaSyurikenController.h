// Tamsoria's throwing star: glides and spins ahead, and sticks in the first enemy or obstacle it
// hits, riding along with it until that is removed; otherwise it ends after 20 units.
#pragma once

#include "game/party/MoveAttackParentController.h"

class TamsoriaSyurikenController : public MoveAttackParentController {
public:
    const char* typeName() const override { return "TamsoriaSyurikenController"; }

    /// The star has hit and stuck.
    bool iscollision = false;

    /// Start x, distance 20, 2.6 times the run's speed.
    void awake() override;
    /// Unless stuck: glide, distance test, a clockwise turn of 2 degrees.
    void update() override;
    /// The first enemy or obstacle: stick in it.
    void onTriggerEnter(eng::GameObject& other) override;
};
