// Drumorah's blast: glides slowly ahead and grows as it goes, through every enemy on its way.
#pragma once

#include "game/party/MoveAttackParentController.h"

class DrumorahAttackColliderController : public MoveAttackParentController {
public:
    const char* typeName() const override { return "DrumorahAttackColliderController"; }

    /// Start x, distance 20, 1.8 times the run's speed, growing 1.5 per second.
    void awake() override;

protected:
    /// Glides like the base, then grows in x and y.
    void setMove() override;
};
