// Selvarin: the close-range attack played on a guitar, its notes showing while it lasts.
#pragma once

#include "game/party/PlayerControllerParent.h"

class SelvarinController : public PlayerControllerParent {
public:
    const char* typeName() const override { return "SelvarinController"; }

    /// The child "SelvarinAttackParticle", found and hidden on the first frame.
    eng::Ref<eng::GameObject> attackeffect;

    /// Finds and hides the notes.
    void start() override;
    /// The attack area and the notes on, with the chord.
    void originalAttack() override;
    /// The base end, then the notes off.
    void originalAttackComplete() override;
};
