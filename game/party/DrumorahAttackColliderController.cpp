/*
 * Adds growth to the base glide by overriding setMove, so the base update drives both.
 */
#include "game/party/DrumorahAttackColliderController.h"

#include "engine/core/Time.h"
#include "game/state/GlobalController.h"

void DrumorahAttackColliderController::awake() {
    MoveAttackParentController::awake();
    movedistance = 20;
    movespeed = GlobalController::nowmovespeed * 1.8f;
    scalespeed = 1.5f;
}

void DrumorahAttackColliderController::setMove() {
    MoveAttackParentController::setMove();
    // Scaled by the frame time: at 1.5 per second, a frame of 0.02 s adds 0.03.
    float grow = scalespeed * eng::Time::deltaTime();
    eng::Vec3 s = transform().localScale();
    transform().setLocalScale({s.x + grow, s.y + grow, s.z});
}
