// The root of a UI: everything below an object with a Canvas is laid out on the 1920x1080
// reference canvas (scaled to the window, letterboxed) and drawn over the world. Canvases draw
// by sort order, then in scene load order; a Canvas inside another starts its own layer.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace eng {

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;
    const char* typeName() const override { return "Canvas"; }
    /// Higher draws later (on top) and is hit first.
    int sortOrder = 0;

    /// Every canvas that exists, in creation order (the UI system's frame work starts from
    /// these rather than searching every object of every scene).
    static const std::vector<Canvas*>& all();
};

} // namespace eng
