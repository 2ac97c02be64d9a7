/*
 * Moves an attack object along x: awake records the start, then each update moves first and tests
 * the distance after, so an overshoot ends in the same frame. Subclasses overwrite the numbers
 * after this awake or override setMove.
 */
#include "game/party/MoveAttackParentController.h"
#include "game/Names.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/state/GlobalController.h"

void MoveAttackParentController::awake() {
    defposx = transform().position().x;
    movedistance = 10;
    movespeed = GlobalController::nowmovespeed * 3.5f;
}

void MoveAttackParentController::update() {
    setMove();
    checkDistance();
}

void MoveAttackParentController::setMove() {
    eng::Vec3 p = transform().position();
    transform().setPosition({p.x + movespeed * eng::Time::deltaTime(), p.y, p.z});
}

void MoveAttackParentController::checkDistance() {
    // Started at x 5 with distance 10, the object goes once x exceeds 15.
    if (transform().position().x - defposx > movedistance) eng::GameObject::destroy(&gameObject());
}

void MoveAttackParentController::stickInto(eng::GameObject& target) {
    transform().setParent(&target.transform(), true);
    if (auto* body = gameObject().getComponent<eng::Rigidbody2D>()) {
        body->setBodyType(eng::BodyType::Kinematic);
        // A kinematic body still moves by its velocity, so both velocities are cleared to keep it
        // from drifting off its target.
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
    }
    // A spent attack object: it has done its hit and must not knock out what its target is
    // flung into.
    gameObject().setLayer(names::layer::UnTouchObject);
}
