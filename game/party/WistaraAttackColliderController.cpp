/*
 * One impulse at creation sets the object flying, and the empty setMove leaves its path to the
 * physics body.
 */
#include "game/party/WistaraAttackColliderController.h"

#include "engine/physics/Rigidbody2D.h"
#include "game/state/GlobalController.h"

// The base awake is not called, so the start x is stored here.
void WistaraAttackColliderController::awake() {
    rb = gameObject().getComponent<eng::Rigidbody2D>();
    defposx = transform().position().x;
    movedistance = 50;
    movespeed = GlobalController::nowmovespeed * 2.0f;
    if (rb) rb->addForce({GlobalController::nowmovespeed * 2.0f, 2.0f}, eng::ForceMode::Impulse);
}

void WistaraAttackColliderController::setMove() {}
