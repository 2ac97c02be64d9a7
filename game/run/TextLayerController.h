// Puts the renderer of its object (a world text, usually) into a chosen sorting layer and order.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

class TextLayerController : public eng::Behaviour {
public:
    const char* typeName() const override { return "TextLayerController"; }

    /// Set in the scene.
    std::string LayerName;
    int32_t SortingOrder = 0;

    void start() override;
};
