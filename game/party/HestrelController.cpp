/*
 * Throws once at the press and again from the animation; the event handler calls originalAttack
 * itself, so a change there affects both sickles.
 */
#include "game/party/HestrelController.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "game/sound/SEAudioManagerScript.h"

void HestrelController::awake() {
    PlayerControllerParent::awake();
    adjustposx = 2.0f;
    adjustposy = 1.5f;
}

void HestrelController::start() {
    if (!skeletonanimation) return;
    // Looked up once, so the handler can compare pointers instead of names.
    eventData = skeletonanimation->findEvent("originalThrowAttack");
    skeletonanimation->state().addEventListener(
        [this](eng::TrackEntry& entry, const eng::Event& e) {
            HandleAnimationStateEvent(entry, e);
        },
        this);
}

void HestrelController::originalAttack() {
    launchAttackObject(attackeffect, adjustposx, adjustposy);
    playSE(SEAudioManagerScript::ATTACK_SWING);
}

void HestrelController::originalAttackComplete() {}

void HestrelController::HandleAnimationStateEvent(eng::TrackEntry& /*entry*/, const eng::Event& e) {
    eng::Log::info("event:" + e.name());
    // Without the null test, a missing throw event would match any event that carries no data.
    if (eventData && e.data == eventData) originalAttack();
}
