/*
 * Switches the attack area and the fire on at the press and off at completion; without the second
 * call both would stay on. Either reference may be unset.
 */
#include "game/party/CorvaineController.h"

#include "engine/fx/ParticleSystem.h"
#include "game/sound/SEAudioManagerScript.h"

void CorvaineController::awake() {
    PlayerControllerParent::awake();
    adjustposx = 2.0f;
    adjustposy = 1.5f;
}

void CorvaineController::originalAttack() {
    if (attackcollider) attackcollider->setActive(true);
    if (attackeffect) attackeffect->play();
    playSE(SEAudioManagerScript::FIRE);
}

void CorvaineController::originalAttackComplete() {
    if (attackcollider) attackcollider->setActive(false);
    if (attackeffect) attackeffect->stop();
}
