// Ostrelle: the close-range attack with a sword's swing.
#pragma once

#include "game/party/PlayerControllerParent.h"

class OstrelleController : public PlayerControllerParent {
public:
    const char* typeName() const override { return "OstrelleController"; }

    /// The attack area on, with the sword's swing.
    void originalAttack() override;
    /// The base end: the attack area off.
    void originalAttackComplete() override;
};
