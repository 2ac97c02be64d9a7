/*
 * Shows the note particles together with the attack area and hides them again at the end. The
 * child is looked up once, and each use allows for its absence.
 */
#include "game/party/SelvarinController.h"

#include "game/party/PartyLookup.h"
#include "game/sound/SEAudioManagerScript.h"

void SelvarinController::start() {
    attackeffect = party::findChildObject(*this, "SelvarinAttackParticle");
    if (attackeffect) attackeffect->setActive(false);
}

void SelvarinController::originalAttack() {
    if (attackcollider) attackcollider->setActive(true);
    if (attackeffect) attackeffect->setActive(true);
    playSE(SEAudioManagerScript::GUITER);
}

void SelvarinController::originalAttackComplete() {
    PlayerControllerParent::originalAttackComplete();
    if (attackeffect) attackeffect->setActive(false);
}
