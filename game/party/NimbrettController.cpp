/*
 * Holds the attack area on from the press until the animation's end event; originalAttackComplete
 * is overridden as empty so that the base does not switch the area off earlier.
 */
#include "game/party/NimbrettController.h"

#include "engine/anim/SkeletonAnimation.h"
#include "game/sound/SEAudioManagerScript.h"

void NimbrettController::awake() {
    PlayerControllerParent::awake();
    adjustposx = 2.0f;
    adjustposy = 1.5f;
    if (skeletonanimation)
        skeletonanimation->state().addEventListener(
            [this](eng::TrackEntry& entry, const eng::Event& e) { TrackEntryEvent(entry, e); },
            this);
}

void NimbrettController::originalAttack() {
    if (attackcollider) attackcollider->setActive(true);
    playSE(SEAudioManagerScript::MACHINEGUN);
}

void NimbrettController::originalAttackComplete() {}

void NimbrettController::TrackEntryEvent(eng::TrackEntry& /*entry*/, const eng::Event& e) {
    if (e.name() != "endOfAttack") return;
    // Must come before the cocking sound, since it silences every effect and would cut that one
    // too.
    stopSE();
    if (attackcollider) attackcollider->setActive(false);
    playSE(SEAudioManagerScript::PREPARE_PISTOL);
}
