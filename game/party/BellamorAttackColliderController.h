// Bellamor's blade: glides fast and short, through every enemy on its way.
#pragma once

#include "game/party/MoveAttackParentController.h"

class BellamorAttackColliderController : public MoveAttackParentController {
public:
    const char* typeName() const override { return "BellamorAttackColliderController"; }

    /// Start x, distance 8, 3.5 times the run's speed.
    void awake() override;
};
