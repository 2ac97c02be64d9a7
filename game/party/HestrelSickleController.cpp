/*
 * Replaces the base awake's numbers with a longer, slower flight of 25 units.
 */
#include "game/party/HestrelSickleController.h"

#include "game/state/GlobalController.h"

void HestrelSickleController::awake() {
    MoveAttackParentController::awake();
    movedistance = 25;
    movespeed = GlobalController::nowmovespeed * 1.5f;
}
