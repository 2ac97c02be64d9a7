/*
 * Gives each star its speed and upward push by number, spins it in flight and stops it at the
 * first enemy or obstacle it meets. iscollision marks the end of the flight.
 */
#include "game/party/QuillonStarController.h"
#include "game/Names.h"

#include "engine/physics/Rigidbody2D.h"
#include "game/state/GlobalController.h"

void QuillonStarController::awake() {
    iscollision = false;
    MoveAttackParentController::awake();
    // Defaults, replaced by setStarNumber.
    movedistance = 20;
    movespeed = GlobalController::nowmovespeed * 2.6f;
}

void QuillonStarController::update() {
    if (iscollision) return;
    checkDistance();
    transform().rotate(-2);
}

// At a run speed of 10, star 0 gets (15, 32), a steep arc, and star 2 gets (35, 12), a flat one.
// Other numbers get no push.
void QuillonStarController::setStarNumber(int num) {
    movedistance = 50;
    float up;
    switch (num) {
    case 0:
        movespeed = GlobalController::nowmovespeed * 1.5f;
        up = 32;
        break;
    case 1:
        movespeed = GlobalController::nowmovespeed * 2.5f;
        up = 24;
        break;
    case 2:
        movespeed = GlobalController::nowmovespeed * 3.5f;
        up = 12;
        break;
    default:
        return;
    }
    if (auto* rb = gameObject().getComponent<eng::Rigidbody2D>())
        rb->addForce({movespeed, up}, eng::ForceMode::Impulse);
}

void QuillonStarController::onTriggerEnter(eng::GameObject& other) {
    if (iscollision) return;
    if (!other.compareTag(names::tag::Enemy) && !other.compareTag(names::tag::Obstacle)) return;
    // Set first, so later contacts are ignored.
    iscollision = true;
    stickInto(other);
}
