/*
 * Glides like the base and swells on the way, through a setMove that runs the base step first.
 */
#include "game/party/IxarraAttackColliderController.h"

#include "engine/core/Time.h"
#include "game/state/GlobalController.h"

void IxarraAttackColliderController::awake() {
    MoveAttackParentController::awake();
    movedistance = 20;
    movespeed = GlobalController::nowmovespeed * 2.5f;
    scalespeed = 1.5f;
}

void IxarraAttackColliderController::setMove() {
    MoveAttackParentController::setMove();
    float grow = scalespeed * eng::Time::deltaTime();
    // Growth is added, not multiplied: a scale of 1 becomes 2.5 after one second. The z scale is
    // kept.
    eng::Vec3 s = transform().localScale();
    transform().setLocalScale({s.x + grow, s.y + grow, s.z});
}
