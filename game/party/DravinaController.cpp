/*
 * Fires from the animation, not from the press: awake hooks the skeleton's events, and each of the
 * two shot events launches a bullet and a cartridge from the same offset.
 */
#include "game/party/DravinaController.h"

#include "engine/anim/SkeletonAnimation.h"
#include "game/sound/SEAudioManagerScript.h"

void DravinaController::awake() {
    PlayerControllerParent::awake();
    adjustposx = 2.0f;
    adjustposy = 1.5f;
    if (skeletonanimation)
        skeletonanimation->state().addEventListener(
            [this](eng::TrackEntry& entry, const eng::Event& e) { TrackEntryEvent(entry, e); },
            this);
}

void DravinaController::originalAttack() {}

void DravinaController::originalAttackComplete() {}

void DravinaController::TrackEntryEvent(eng::TrackEntry& /*entry*/, const eng::Event& e) {
    bool first = e.name() == "FireGunShot1";
    // Other events of the skeleton arrive here too and are dropped; past this line, not first can
    // only mean the second shot.
    if (!first && e.name() != "FireGunShot2") return;
    launchAttackObject(bullet, adjustposx, adjustposy);
    playSE(SEAudioManagerScript::ATTACK_SWING);
    playSE(first ? SEAudioManagerScript::PISTOL1 : SEAudioManagerScript::PISTOL2);
    launchAttackObject(cartridge, adjustposx, adjustposy);
}
