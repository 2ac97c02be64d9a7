// Debugging aid: the C key adds a random member. Present in the shipped run scene only when
// the debug setting asks for it.
#pragma once

#include "engine/core/Component.h"

class PartyController;

class DebugAddChara : public eng::Behaviour {
public:
    const char* typeName() const override { return "DebugAddChara"; }
    eng::Ref<PartyController> partycontroller;
    void update() override;
};
