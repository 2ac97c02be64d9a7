// Emits screen-shake impulses from an object (an enemy knocked out, a heavy landing). Cameras
// feel them through their VirtualCamera; the shape is set per source in its template.
#pragma once

#include "engine/core/Component.h"
#include "engine/fx/CameraImpulse.h"

namespace eng {

class CameraImpulseSource : public Component {
public:
    explicit CameraImpulseSource(ImpulseShape shape = {}) : shape_(shape) {}
    const char* typeName() const override { return "CameraImpulseSource"; }

    ImpulseShape& shape() { return shape_; }
    const ImpulseShape& shape() const { return shape_; }

    /// An impulse at world `position` with `velocity` (direction and strength of the shake).
    void generateImpulse(Vec3 position, Vec3 velocity);
    /// An impulse at this object's position, straight down with strength 1.
    void generateImpulse();

private:
    ImpulseShape shape_;
};

} // namespace eng
