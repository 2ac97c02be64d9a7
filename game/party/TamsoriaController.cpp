/*
 * Hands the star template and a fixed offset, 2 ahead and 1.5 up, to the base class launcher on
 * each attack.
 */
#include "game/party/TamsoriaController.h"

#include "game/sound/SEAudioManagerScript.h"

void TamsoriaController::awake() {
    PlayerControllerParent::awake();
    adjustposx = 2.0f;
    adjustposy = 1.5f;
}

void TamsoriaController::originalAttack() {
    launchAttackObject(Syuriken, adjustposx, adjustposy);
    playSE(SEAudioManagerScript::SYURIKEN);
}

void TamsoriaController::originalAttackComplete() {}
