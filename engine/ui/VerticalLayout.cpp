#include "engine/ui/VerticalLayout.h"

#include "engine/ui/RectTransform.h"

namespace eng {

void VerticalLayout::arrange() {
    auto* self = gameObject().getComponent<RectTransform>();
    if (!self) return;
    float y = paddingTop;
    bool first = true;
    for (const auto& child : gameObject().children()) {
        // Destroyed rows linger until the end of the frame; they take no room already.
        if (child->isDestroyed() || !child->activeSelf()) continue;
        auto* rt = child->getComponent<RectTransform>();
        if (!rt) continue;
        if (!first) y += spacing;
        first = false;
        // Anchored to the top edge, the row's own top at y: its height is its sizeDelta.
        if (fitWidth) {
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 0};
            rt->sizeDelta.x = 0;
        } else {
            rt->anchorMin.y = rt->anchorMax.y = 0;
        }
        rt->pivot.y = 0;
        rt->anchoredPosition.y = y;
        y += rt->sizeDelta.y;
    }
    y += paddingBottom;
    if (fitHeight && self->anchorMin.y == self->anchorMax.y) self->sizeDelta.y = y;
}

} // namespace eng
