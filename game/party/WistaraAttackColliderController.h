// Wistara's thrown object: sails on a physics arc from behind the character over the party,
// through every enemy on its way, and ends 50 units to the right.
#pragma once

#include "game/party/MoveAttackParentController.h"

namespace eng {
class Rigidbody2D;
}

class WistaraAttackColliderController : public MoveAttackParentController {
public:
    const char* typeName() const override { return "WistaraAttackColliderController"; }

    /// The object's own body.
    eng::Ref<eng::Rigidbody2D> rb;

    /// Start x, distance 50, twice the run's speed, and the throw's impulse.
    void awake() override;

protected:
    /// Physics moves it.
    void setMove() override;
};
