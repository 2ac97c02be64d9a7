// Base of the UI's visible elements (labels, images): a colour and whether the element catches
// pointer presses.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiDrawable.h"

namespace eng {

class UiGraphic : public Component, public UiDrawable {
public:
    /// Multiplies the element's colours; its alpha fades it (below 0 counts as 0). An invisible
    /// element still catches presses.
    Color color{1, 1, 1, 1};
    /// Whether a press on the element stops here (and goes to the button or field it belongs
    /// to) instead of reaching what lies under it.
    bool raycastTarget = true;
};

} // namespace eng
