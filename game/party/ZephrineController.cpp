/*
 * Passes the beam template to the base class launcher with an offset of 2 ahead and 1.5 up, then
 * plays its sound.
 */
#include "game/party/ZephrineController.h"

#include "game/sound/SEAudioManagerScript.h"

void ZephrineController::awake() {
    PlayerControllerParent::awake();
    adjustposx = 2.0f;
    adjustposy = 1.5f;
}

void ZephrineController::originalAttack() {
    launchAttackObject(attackeffect, adjustposx, adjustposy);
    playSE(SEAudioManagerScript::LAZER);
}

void ZephrineController::originalAttackComplete() {}
