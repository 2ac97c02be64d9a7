// Quillon: three stars thrown at once from the same point, on three arcs.
#pragma once

#include "game/party/PlayerControllerParent.h"

class QuillonController : public PlayerControllerParent {
public:
    const char* typeName() const override { return "QuillonController"; }

    /// Set in the template: the star (carries QuillonStarController).
    const eng::Template* attackeffect = nullptr;
    float adjustposx = 0;
    float adjustposy = 0;

    /// The character set-up, then the launch offset.
    void awake() override;
    /// Throws stars 0, 1 and 2 from one point, then one sparkle sound.
    void originalAttack() override;
    /// The stars fly on by themselves: nothing to end.
    void originalAttackComplete() override;
};
