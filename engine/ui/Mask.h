// Clipping of a UI subtree to a rectangle (the scrolling lists' viewports).
#pragma once

#include "engine/core/Component.h"

namespace eng {

/// Clips its object's descendants to its rectangle (the box around it on the canvas), for
/// drawing and for pointer presses. Disabling the component switches the clipping off.
class Mask : public Component {
public:
    const char* typeName() const override { return "Mask"; }
    /// False: the mask's own image is not drawn, only its children, clipped.
    bool showMaskGraphic = true;
};

} // namespace eng
