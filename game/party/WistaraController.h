// Wistara: an object thrown from behind and above the character, over the party's heads.
#pragma once

#include "game/party/PlayerControllerParent.h"

class WistaraController : public PlayerControllerParent {
public:
    const char* typeName() const override { return "WistaraController"; }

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
