/*
 * Moves and turns the star each frame until its first hit; from then on one flag stops both the
 * stepping and further hits.
 */
#include "game/party/TamsoriaSyurikenController.h"
#include "game/Names.h"

#include "game/state/GlobalController.h"

void TamsoriaSyurikenController::awake() {
    iscollision = false;
    MoveAttackParentController::awake();
    movedistance = 20;
    movespeed = GlobalController::nowmovespeed * 2.6f;
}

void TamsoriaSyurikenController::update() {
    if (iscollision) return;
    MoveAttackParentController::update();
    transform().rotate(-2);
}

void TamsoriaSyurikenController::onTriggerEnter(eng::GameObject& other) {
    if (iscollision) return;
    if (!other.compareTag(names::tag::Enemy) && !other.compareTag(names::tag::Obstacle)) return;
    // Set before sticking, so a second contact finds the flag and returns.
    iscollision = true;
    stickInto(other);
}
