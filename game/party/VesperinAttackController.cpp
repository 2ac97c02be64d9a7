#include "game/party/VesperinAttackController.h"
#include "game/Names.h"

#include "engine/fx/ParticleSystem.h"
#include "game/state/GlobalController.h"

void VesperinAttackController::awake() {
    MoveAttackParentController::awake();
    movedistance = 15;
    movespeed = GlobalController::nowmovespeed * 2.0f;
}

void VesperinAttackController::checkDistance() {
    // Once past its distance the steps would only repeat without effect: they run once, and the
    // end is due one second after that.
    if (fading_ || transform().position().x - defposx <= movedistance) return;
    fading_ = true;
    for (const char* name : {"VesperinAttack_Local", "VesperinAttack_World"})
        if (eng::GameObject* child = gameObject().findChild(name))
            if (auto* ps = child->getComponent<eng::ParticleSystem>()) ps->stop();
    gameObject().setLayer(names::layer::UnTouchObject);
    invoke(&VesperinAttackController::DestroyObject, 1.0f);
}

void VesperinAttackController::DestroyObject() {
    eng::GameObject::destroy(&gameObject());
}
