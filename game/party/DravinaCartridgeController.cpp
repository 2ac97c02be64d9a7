/*
 * Gives the cartridge one upward kick and a spin, then leaves its path to physics and clinks on
 * floor contacts until a timer removes it.
 */
#include "game/party/DravinaCartridgeController.h"
#include "game/Names.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/party/PartyLookup.h"
#include "game/sound/SEAudioManagerScript.h"

void DravinaCartridgeController::start() {
    seaudio = party::findSceneComponent<SEAudioManagerScript>(*this, names::object::SEAudioManager);
    if (auto* rb = gameObject().getComponent<eng::Rigidbody2D>()) {
        rb->addForce({-0.5f, 15.0f}, eng::ForceMode::Impulse);
        rb->addTorque(float(eng::Random::range(-50, -200)), eng::ForceMode::Force);
    }
    invoke(&DravinaCartridgeController::destroyObject, 1.0f);
}

void DravinaCartridgeController::onCollisionEnter(const eng::Collision2D& collision) {
    if (!collision.other || !collision.other->compareTag(names::tag::Floor)) return;
    if (!seaudio) return;
    size_t clip = size_t(SEAudioManagerScript::CARTRIDGE);
    // The clip number is checked against the list first, so an effect list that is too short gives
    // a silent bounce, not a read past its end.
    if (clip < seaudio->se.size()) seaudio->playSE(seaudio->se[clip]);
}

void DravinaCartridgeController::destroyObject() {
    eng::GameObject::destroy(&gameObject());
}
