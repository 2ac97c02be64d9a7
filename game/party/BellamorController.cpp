/*
 * Launches an attack object at the press; it then moves and ends by itself, so there is nothing to
 * undo at completion.
 */
#include "game/party/BellamorController.h"

#include "game/sound/SEAudioManagerScript.h"

void BellamorController::awake() {
    PlayerControllerParent::awake();
    adjustposx = 2.0f;
    adjustposy = 1.5f;
}

void BellamorController::originalAttack() {
    launchAttackObject(attackeffect, adjustposx, adjustposy);
    playSE(SEAudioManagerScript::ATTACK_SWING);
}

void BellamorController::originalAttackComplete() {}
