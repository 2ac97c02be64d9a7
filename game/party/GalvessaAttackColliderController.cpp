/*
 * Throws the object once with an impulse and leaves the arc to physics, so update does not call
 * setMove. The first enemy or obstacle sets iscollision, which ends the distance test, the spin
 * and the handling of later contacts.
 */
#include "game/party/GalvessaAttackColliderController.h"
#include "game/Names.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/state/GlobalController.h"

void GalvessaAttackColliderController::awake() {
    iscollision = false;
    // The base awake is not called here, so the start x that checkDistance measures from must be
    // set.
    defposx = transform().position().x;
    movedistance = 25;
    movespeed = GlobalController::nowmovespeed * 2.4f;
    float r1 = eng::Random::range(0.9f, 1.2f);
    float r2 = eng::Random::range(12.0f, 15.0f);
    if (auto* rb = gameObject().getComponent<eng::Rigidbody2D>())
        rb->addForce({movespeed * r1, r2}, eng::ForceMode::Impulse);
}

void GalvessaAttackColliderController::update() {
    if (iscollision) return;
    checkDistance();
    transform().rotate(eng::Random::range(-8.0f, -16.0f));
}

void GalvessaAttackColliderController::onTriggerEnter(eng::GameObject& other) {
    if (iscollision) return;
    if (!other.compareTag(names::tag::Enemy) && !other.compareTag(names::tag::Obstacle)) return;
    iscollision = true;
    transform().setParent(&other.transform(), true);
    eng::GameObject::destroy(&gameObject());
}
