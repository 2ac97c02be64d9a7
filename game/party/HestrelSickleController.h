// Hestrel's sickle: glides slowly and far, through every enemy on its way.
#pragma once

#include "game/party/MoveAttackParentController.h"

class HestrelSickleController : public MoveAttackParentController {
public:
    const char* typeName() const override { return "HestrelSickleController"; }

    /// Start x, distance 25, 1.5 times the run's speed.
    void awake() override;
};
