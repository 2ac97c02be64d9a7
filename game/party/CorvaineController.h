// Corvaine: the close-range attack wrapped in fire, for as long as the attack lasts.
#pragma once

#include "game/party/PlayerControllerParent.h"

namespace eng {
class ParticleSystem;
}

class CorvaineController : public PlayerControllerParent {
public:
    const char* typeName() const override { return "CorvaineController"; }

    /// Set in the template: the fire particles on the character.
    eng::Ref<eng::ParticleSystem> attackeffect;
    /// Set at creation as for the launching characters; the fire does not use them.
    float adjustposx = 0;
    float adjustposy = 0;

    /// The character set-up, then the offset.
    void awake() override;
    /// The attack area on and the fire burning, with its sound.
    void originalAttack() override;
    /// The attack area off; the fire stops (its flames die out).
    void originalAttackComplete() override;
};
