// Dravina's spent cartridge: hops out of the pistol, spins, clinks on every bounce on a floor,
// and is gone after a second. It hits no enemy.
#pragma once

#include "engine/core/Component.h"

class SEAudioManagerScript;

class DravinaCartridgeController : public eng::Behaviour {
public:
    const char* typeName() const override { return "DravinaCartridgeController"; }

    eng::Ref<SEAudioManagerScript> seaudio;

    /// Finds the effect player; the hop, the spin, the end one second later.
    void start() override;
    /// A clink on every floor it bounces on.
    void onCollisionEnter(const eng::Collision2D& collision) override;

protected:
    void destroyObject();
};
