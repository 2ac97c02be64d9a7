/*
 * Launches the wave template 2 ahead and 1.5 up; the empty ending leaves out what the base class
 * would do there.
 */
#include "game/party/VesperinController.h"

#include "game/sound/SEAudioManagerScript.h"

void VesperinController::awake() {
    PlayerControllerParent::awake();
    adjustposx = 2.0f;
    adjustposy = 1.5f;
}

void VesperinController::originalAttack() {
    launchAttackObject(attackeffect, adjustposx, adjustposy);
    playSE(SEAudioManagerScript::ATTACK_SWING);
}

void VesperinController::originalAttackComplete() {}
