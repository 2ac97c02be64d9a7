// Sits on the magical flash; the flash's animation calls it when it ends.
#pragma once

#include "engine/core/Component.h"

class MagicalPowerFlashController : public eng::Behaviour {
public:
    const char* typeName() const override { return "MagicalPowerFlashController"; }

    /// Hides the flash's object.
    void endOfFlash();
};
