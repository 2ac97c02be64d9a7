/*
 * Passes the component's shape to CameraImpulse::generate, which copies it, so later shape edits
 * affect only new impulses.
 */
#include "engine/fx/CameraImpulseSource.h"

#include "engine/core/GameObject.h"

namespace eng {

void CameraImpulseSource::generateImpulse(Vec3 position, Vec3 velocity) {
    CameraImpulse::generate(shape_, position, velocity);
}

void CameraImpulseSource::generateImpulse() {
    CameraImpulse::generate(shape_, transform().position(), {0, -1, 0});
}

} // namespace eng
