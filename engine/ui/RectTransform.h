// Where a UI element sits: anchors in its parent's rectangle, a pivot, a position and a size,
// all in reference-canvas pixels with y pointing down. The layout turns these into the
// element's rectangle and its place on the canvas each frame; the object's transform adds its
// scale and rotation about the pivot (tweens use that), its position is not used.
//
//   anchorMin / anchorMax  corners of the anchor box, as fractions of the parent's rectangle
//                          ((0, 0) its top-left, (1, 1) its bottom-right)
//   pivot                  the element's own reference point, as a fraction of its rectangle
//   anchoredPosition       the pivot's offset from the anchor point (the anchor box's point at
//                          the pivot's fractions)
//   sizeDelta              the element's size minus the anchor box's size
#pragma once

#include "engine/core/Component.h"

namespace eng {

class RectTransform : public Component {
public:
    const char* typeName() const override { return "RectTransform"; }

    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    /// A fixed-size element with anchor and pivot both at `anchor` (for example {1, 0}: the
    /// parent's top-right corner), its pivot `position` away from it.
    RectTransform& place(Vec2 anchor, Vec2 position, Vec2 size);
    /// Fills the parent, inset by the margins.
    RectTransform& stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

    // Reading the layout measures the UI first when it is out of date, so these always answer
    // for the current frame's state.

    /// The element's rectangle in its own space (origin at the pivot).
    Rect rect() const;
    /// The element's own space to canvas pixels.
    const Affine& toCanvas() const;
    /// The box around the element on the canvas.
    Rect canvasBounds() const;
    Vec2 canvasCenter() const;
    /// Whether a canvas point lies on the element (its rotation and scale counted).
    bool containsCanvasPoint(Vec2 p) const;

    /// The anchored position the last layout used (rect() and toCanvas() belong to it).
    Vec2 laidOutPosition() const;

    // Layout internals.
    void setLayout(Rect r, const Affine& m) {
        rect_ = r;
        toCanvas_ = m;
        laidOut_ = anchoredPosition;
    }

private:
    Vec2 laidOut_;
    Rect rect_{};
    Affine toCanvas_{};
};

} // namespace eng
