/*
 * Shortens the base glide: distance 8 replaces the 10 that the base awake sets first.
 */
#include "game/party/BellamorAttackColliderController.h"

#include "game/state/GlobalController.h"

void BellamorAttackColliderController::awake() {
    MoveAttackParentController::awake();
    movedistance = 8;
    movespeed = GlobalController::nowmovespeed * 3.5f;
}
