// Puts a character's name plate into the characters' drawing layer.
#pragma once

#include "engine/core/Component.h"

class NamePlateController : public eng::Behaviour {
public:
    const char* typeName() const override { return "NamePlateController"; }
    void start() override;
};
