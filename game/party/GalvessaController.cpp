/*
 * Leaves the throw to the animation: the press does nothing, and the listener registered in start
 * launches the object when the matching event arrives.
 */
#include "game/party/GalvessaController.h"

#include "engine/anim/SkeletonAnimation.h"
#include "game/sound/SEAudioManagerScript.h"

void GalvessaController::awake() {
    PlayerControllerParent::awake();
    adjustposx = 2.0f;
    adjustposy = 1.5f;
}

void GalvessaController::start() {
    if (skeletonanimation)
        skeletonanimation->state().addEventListener(
            [this](eng::TrackEntry& entry, const eng::Event& e) { TrackEntryEvent(entry, e); },
            this);
}

void GalvessaController::originalAttack() {}

void GalvessaController::originalAttackComplete() {}

void GalvessaController::TrackEntryEvent(eng::TrackEntry& /*entry*/, const eng::Event& e) {
    // The event is matched by its exact name; if the animation lacks it, the attack plays without
    // a throw.
    if (e.name() != "originalAttack") return;
    launchAttackObject(attackeffect, adjustposx, adjustposy);
    playSE(SEAudioManagerScript::ATTACK_SWING);
}
