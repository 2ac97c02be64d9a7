// Sits on the map name banner; the banner's appearance animation calls it when it ends.
#pragma once

#include "engine/core/Component.h"

class MapNameTextController : public eng::Behaviour {
public:
    const char* typeName() const override { return "MapNameTextController"; }

    /// Hides the banner's object.
    void setMapNameTextInActive();
};
