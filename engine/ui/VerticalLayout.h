// Stacks the active children of a UI element from its top edge down, one under the other, and
// sizes the element to hold them: the content of a scrolling list, whose rows are added and
// removed while it shows. Rows keep their own heights; with `fitWidth` they take the element's
// width. Runs in the late update, before the UI is laid out, so rows added in a frame are in
// place when that frame draws.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class VerticalLayout : public Component {
public:
    const char* typeName() const override { return "VerticalLayout"; }

    /// Canvas pixels between neighbouring rows.
    float spacing = 0;
    /// Space above the first row and below the last one.
    float paddingTop = 0, paddingBottom = 0;
    /// Rows span the element's width (their horizontal anchors become 0..1).
    bool fitWidth = true;
    /// The element's height becomes the rows' height plus spacing and padding.
    bool fitHeight = true;

    /// Places the rows now (also called each late update).
    void arrange();
    void lateUpdate() override { arrange(); }
};

} // namespace eng
