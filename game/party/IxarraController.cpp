/*
 * Starts the blast at the press with the swing sound; the blast flies on its own, so completion
 * does nothing.
 */
#include "game/party/IxarraController.h"

#include "game/sound/SEAudioManagerScript.h"

void IxarraController::awake() {
    PlayerControllerParent::awake();
    adjustposx = 2.0f;
    adjustposy = 1.5f;
}

void IxarraController::originalAttack() {
    launchAttackObject(attackeffect, adjustposx, adjustposy);
    playSE(SEAudioManagerScript::ATTACK_SWING);
}

void IxarraController::originalAttackComplete() {}
