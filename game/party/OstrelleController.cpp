/*
 * Switches the attack area on with a sword sound and leaves switching it off to the base.
 */
#include "game/party/OstrelleController.h"

#include "game/sound/SEAudioManagerScript.h"

void OstrelleController::originalAttack() {
    if (attackcollider) attackcollider->setActive(true);
    playSE(SEAudioManagerScript::SWORD_SWING1);
}

void OstrelleController::originalAttackComplete() {
    PlayerControllerParent::originalAttackComplete();
}
