#include "game/party/DravinaBulletController.h"
#include "game/Names.h"

#include "game/state/GlobalController.h"

void DravinaBulletController::awake() {
    MoveAttackParentController::awake();
    movedistance = 20;
    movespeed = GlobalController::nowmovespeed * 3.5f;
}

void DravinaBulletController::onTriggerEnter(eng::GameObject& other) {
    // The target still receives this very contact (and its knock-out) after the bullet is gone.
    if (other.compareTag(names::tag::Enemy) || other.compareTag(names::tag::Obstacle))
        eng::GameObject::destroy(&gameObject());
}
