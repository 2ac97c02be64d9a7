// Dravina's bullet: glides fast and ends at the first enemy or obstacle it hits (which the hit
// knocks out), or after 20 units.
#pragma once

#include "game/party/MoveAttackParentController.h"

class DravinaBulletController : public MoveAttackParentController {
public:
    const char* typeName() const override { return "DravinaBulletController"; }

    /// Start x, distance 20, 3.5 times the run's speed.
    void awake() override;
    /// The first enemy or obstacle ends the bullet.
    void onTriggerEnter(eng::GameObject& other) override;
};
