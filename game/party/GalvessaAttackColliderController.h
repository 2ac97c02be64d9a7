// Galvessa's thrown object: a spinning lob on a physics arc that ends at the first enemy or
// obstacle it hits (which the hit knocks out), or 25 units to the right.
#pragma once

#include "game/party/MoveAttackParentController.h"

class GalvessaAttackColliderController : public MoveAttackParentController {
public:
    const char* typeName() const override { return "GalvessaAttackColliderController"; }

    /// The object has hit.
    bool iscollision = false;

    /// Start x, distance 25, 2.4 times the run's speed, and the throw's impulse.
    void awake() override;
    /// Unless it hit: distance test, then a clockwise turn of 8 to 16 degrees.
    void update() override;
    /// The first enemy or obstacle ends it.
    void onTriggerEnter(eng::GameObject& other) override;
};
