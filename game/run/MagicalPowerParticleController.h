// The particles of magical mode: the effect stays with the camera (a little in front of it) and
// emits while the mode is on.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class Camera;
class ParticleSystem;
} // namespace eng

class MagicalPowerParticleController : public eng::Behaviour {
public:
    const char* typeName() const override { return "MagicalPowerParticleController"; }

    /// Set in the scene.
    eng::Ref<eng::Camera> maincamera;
    /// The particle system on the same object, found at creation.
    eng::Ref<eng::ParticleSystem> ps;
    bool isPlaying = false;

    /// Finds the particle system and stops it.
    void awake() override;
    void update() override;
};
