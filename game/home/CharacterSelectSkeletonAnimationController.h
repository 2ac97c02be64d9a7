// One home-screen card's figure: full colour when the character is unlocked, a black silhouette
// while it is locked; it lights up the frame the character is bought.
#pragma once

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Component.h"
#include "game/state/GlobalController.h"

class CharacterSelectSkeletonAnimationController : public eng::Behaviour {
public:
    /// The card's roster number; set in the scene.
    GlobalController::CHARANUM charanum = GlobalController::Tessaly;
    /// The card's own figure, found on the same object at creation.
    eng::Ref<eng::SkeletonGraphic> skeletongraphic;

    void awake() override;
    void update() override;

    const char* typeName() const override { return "CharacterSelectSkeletonAnimationController"; }
};
