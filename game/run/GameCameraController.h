// The camera guard on the virtual camera's object: once the camera has followed a falling leader
// below the lowest floor of the run, it stops following, so the view stays on the map while the
// character drops out of it.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class VirtualCamera;
}

class GameCameraController : public eng::Behaviour {
public:
    const char* typeName() const override { return "GameCameraController"; }

    /// The virtual camera on the same object, found at creation.
    eng::Ref<eng::VirtualCamera> cvc;

    void awake() override;
    void update() override;
};
