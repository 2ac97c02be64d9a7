// Zephrine: a laser beam shot straight ahead.
#pragma once

#include "game/party/PlayerControllerParent.h"

class ZephrineController : public PlayerControllerParent {
public:
    const char* typeName() const override { return "ZephrineController"; }

    /// Set in the template: the attack object to launch.
    const eng::Template* attackeffect = nullptr;
    float adjustposx = 0;
    float adjustposy = 0;

    /// The character set-up, then the launch offset.
    void awake() override;
    /// Launches one attack object in front of the character, with its sound.
    void originalAttack() override;
    /// The launched object flies on by itself: nothing to end.
    void originalAttackComplete() override;
};
