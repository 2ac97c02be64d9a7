// A stage object that only removes itself once the party has left it far behind (the friend
// crystal carries it, so crystals nobody picked up do not pile up behind the run).
#pragma once

#include "game/world/StageObjectParentController.h"

class MagicalStoneController : public StageObjectParentController {
public:
    const char* typeName() const override { return "MagicalStoneController"; }

    /// Does nothing: the stone needs no set-up on its first frame.
    void start() override {}
    /// checkDestroyDistance().
    void update() override;
};
