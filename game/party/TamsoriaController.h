// Tamsoria: a throwing star that spins ahead and sticks in the first enemy it meets.
#pragma once

#include "game/party/PlayerControllerParent.h"

class TamsoriaController : public PlayerControllerParent {
public:
    const char* typeName() const override { return "TamsoriaController"; }

    /// Set in the template: the throwing star.
    const eng::Template* Syuriken = nullptr;
    float adjustposx = 0;
    float adjustposy = 0;

    /// The character set-up, then the launch offset.
    void awake() override;
    /// Throws one star in front of the character.
    void originalAttack() override;
    /// The star flies on by itself: nothing to end.
    void originalAttackComplete() override;
};
