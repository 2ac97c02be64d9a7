// Ixarra's blast: glides ahead and grows as it goes, through every enemy on its way.
#pragma once

#include "game/party/MoveAttackParentController.h"

class IxarraAttackColliderController : public MoveAttackParentController {
public:
    const char* typeName() const override { return "IxarraAttackColliderController"; }

    /// Start x, distance 20, 2.5 times the run's speed, growing 1.5 per second.
    void awake() override;

protected:
    /// Glides like the base, then grows in x and y.
    void setMove() override;
};
