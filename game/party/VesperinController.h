// Vesperin: a wave that glides ahead, stops hitting after 15 units and fades.
#pragma once

#include "game/party/PlayerControllerParent.h"

class VesperinController : public PlayerControllerParent {
public:
    const char* typeName() const override { return "VesperinController"; }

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
