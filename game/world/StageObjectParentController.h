// Base of everything that stands on the ground of a map (floor segments, enemies, obstacles,
// magical stones): removes its object once the party leader is far past it.
#pragma once

#include "engine/core/Component.h"

class PartyController;

class StageObjectParentController : public eng::Behaviour {
public:
    static constexpr float DESTROY_DISTANCE = 100.0f;

    const char* typeName() const override { return "StageObjectParentController"; }

    /// Finds the party. Derived classes run this first, then their own creation steps.
    void awake() override;
    /// Destroys this object once the leader is more than DESTROY_DISTANCE to its right.
    void checkDestroyDistance();

protected:
    eng::Ref<PartyController> pc;
};
