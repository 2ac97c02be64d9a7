// Vesperin's wave: glides ahead through every enemy on its way; 15 units from its start it stops
// hitting, its particles fade, and it is gone one second later.
#pragma once

#include "game/party/MoveAttackParentController.h"

class VesperinAttackController : public MoveAttackParentController {
public:
    const char* typeName() const override { return "VesperinAttackController"; }

    /// Start x, distance 15, twice the run's speed.
    void awake() override;

protected:
    /// Past its distance: the particles of "VesperinAttack_Local" and "VesperinAttack_World"
    /// stop, the wave stops touching anything and ends one second later.
    void checkDistance() override;
    void DestroyObject();

private:
    bool fading_ = false;
};
