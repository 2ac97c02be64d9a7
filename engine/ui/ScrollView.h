// A scrolling area: dragging on it (or on anything inside it, once the finger has moved past a
// small threshold) moves its content element. The content follows the finger exactly: no
// inertia and no spring, so a recorded drag replays to the same place. Movement stops at the
// limits: given ones, or (Clamped) those that keep the content covering the viewport.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <optional>
#include <vector>

namespace eng {

class ScrollView : public Component {
public:
    enum class Movement { Unrestricted, Clamped };

    const char* typeName() const override { return "ScrollView"; }

    /// The element that moves (its anchored position scrolls).
    Ref<RectTransform> content;
    /// The visible window; none: the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true, vertical = false;
    Movement movement = Movement::Clamped;
    /// Limits of the content's anchored x / y as {min, max}; they replace the Clamped limits of
    /// their axis.
    std::optional<Vec2> horizontalLimits, verticalLimits;

    std::vector<std::function<void()>> onBeginDrag;
    std::vector<std::function<void()>> onEndDrag;
    /// After the content moved (by a drag or by code), with normalizedPosition().
    std::vector<std::function<void(Vec2)>> onValueChanged;
    /// Canvas pixels one notch of a mouse wheel scrolls (vertical views first, else horizontal).
    float wheelStep = 120;
    /// When set, a wheel turned over the view calls it instead of scrolling by wheelStep: a view
    /// that moves by whole items (a row of cards) steps them itself. Notches as for wheel().
    std::function<void(int notches)> onWheel;

    bool isDragging() const { return dragging_; }
    /// The content's place within its limits per axis, 0..1 (0 when an axis has no range).
    Vec2 normalizedPosition() const;
    /// The range of the content's anchored position per axis ({min, max}; equal when fixed).
    Vec2 limitsX() const;
    Vec2 limitsY() const;

    /// Keeps the content within its limits and reports movement (after the frame's updates).
    void lateUpdate() override;

    /// A mouse wheel turned over the view: `notches` > 0 turned towards the player (the content
    /// moves on: a list goes down, a row to its next item), < 0 away.
    void wheel(int notches);

    // UI system internals: a drag from its start, `delta` canvas pixels so far.
    void beginDrag();
    void dragTo(Vec2 delta);
    void endDrag();

private:
    Vec2 clampPosition(Vec2 p) const;
    void reportIfMoved();
    bool dragging_ = false;
    Vec2 dragStart_;
    std::optional<Vec2> lastReported_;
};

} // namespace eng
