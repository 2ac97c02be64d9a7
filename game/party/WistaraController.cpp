/*
 * Launches its template from 1 behind and 2.5 above, the negative x offset putting the start at
 * the character's back.
 */
#include "game/party/WistaraController.h"

#include "game/sound/SEAudioManagerScript.h"

void WistaraController::awake() {
    PlayerControllerParent::awake();
    adjustposx = -1.0f;
    adjustposy = 2.5f;
}

void WistaraController::originalAttack() {
    launchAttackObject(attackeffect, adjustposx, adjustposy);
    playSE(SEAudioManagerScript::ATTACK_SWING);
}

void WistaraController::originalAttackComplete() {}
