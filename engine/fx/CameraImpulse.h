// Screen shake as impulses: a source emits an impulse at a place with a velocity, every camera
// listening nearby feels it as a short, decaying displacement. The signal is a fixed function of
// the impulse and game time (no random draws), so a run shakes the same way every time, and a
// paused game holds the shake where it is.
#pragma once

#include "engine/core/Math.h"

#include <cstddef>

namespace eng {

/// How an impulse feels; one per source.
struct ImpulseShape {
    /// Displacement in world units per unit of impulse velocity at the peak.
    float amplitude = 0.15f;
    /// Oscillations per second along the velocity (a weaker sideways wobble runs beside it).
    float frequency = 14.0f;
    /// Seconds from the hit to complete rest.
    float duration = 0.35f;
    /// Seconds of the initial rise; the rest of the duration decays to zero.
    float attack = 0.02f;
    /// Listeners within this distance (in x and y) feel the full impulse...
    float impactRadius = 30.0f;
    /// ... and it weakens to nothing over this much further distance.
    float dissipationDistance = 40.0f;
};

class CameraImpulse {
public:
    /// Starts an impulse at world `position`; `velocity` gives its direction and strength.
    static void generate(const ImpulseShape& shape, Vec3 position, Vec3 velocity);
    /// Sum of every live impulse as felt at `listener` now (x and y; depth is left alone).
    static Vec2 displacementAt(Vec3 listener);
    /// Impulses still running (expired ones are dropped on the way).
    static size_t activeCount();
    /// Drops every impulse (scene changes in tests).
    static void clear();
};

} // namespace eng
