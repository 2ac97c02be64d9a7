/*
 * Replaces the base's attack area with three launched stars, while the base still plays the
 * animation and refuses a new attack until it ends.
 */
#include "game/party/QuillonController.h"

#include "game/party/PartyLookup.h"
#include "game/party/QuillonStarController.h"
#include "game/sound/SEAudioManagerScript.h"

void QuillonController::awake() {
    PlayerControllerParent::awake();
    adjustposx = 2.0f;
    adjustposy = 1.5f;
}

void QuillonController::originalAttack() {
    for (int num = 0; num < 3; ++num) {
        eng::GameObject* star = launchAttackObject(attackeffect, adjustposx, adjustposy);
        // A missing template is logged by each of the three tries, and the sound still plays.
        if (!star) continue;
        if (auto* c = star->getComponent<QuillonStarController>())
            c->setStarNumber(num);
        else
            party::reportMissing(*this, "QuillonStarController on the star");
    }
    playSE(SEAudioManagerScript::STAR_KIRARI);
}

void QuillonController::originalAttackComplete() {}
