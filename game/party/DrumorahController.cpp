/*
 * Launches the growing blast at the press and keeps no hold on it, so the end of the attack
 * changes nothing.
 */
#include "game/party/DrumorahController.h"

#include "game/sound/SEAudioManagerScript.h"

void DrumorahController::awake() {
    PlayerControllerParent::awake();
    adjustposx = 2.0f;
    adjustposy = 1.5f;
}

void DrumorahController::originalAttack() {
    launchAttackObject(attackeffect, adjustposx, adjustposy);
    playSE(SEAudioManagerScript::ATTACK_SWING);
}

void DrumorahController::originalAttackComplete() {}
