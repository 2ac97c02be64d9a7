/*
 * Sets up anchors and offsets for the layout, and answers questions from the rectangle and matrix
 * that setLayout stored. Each reader calls ensureLayout before touching them.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/UiSystem.h"

namespace eng {

RectTransform& RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

RectTransform& RectTransform::stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With the pivot centred, uneven margins shift the centre by half their difference. Left 10
    // and right 30 in a parent 200 wide give position -10 and size delta -40: a width of 160, from
    // 10 to 170.
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
    sizeDelta = {-(left + right), -(top + bottom)};
    return *this;
}

Rect RectTransform::rect() const {
    UiSystem::ensureLayout();
    return rect_;
}

const Affine& RectTransform::toCanvas() const {
    UiSystem::ensureLayout();
    return toCanvas_;
}

Vec2 RectTransform::canvasCenter() const {
    UiSystem::ensureLayout();
    return toCanvas_.apply(rect_.center());
}

Vec2 RectTransform::laidOutPosition() const {
    UiSystem::ensureLayout();
    return laidOut_;
}

Rect RectTransform::canvasBounds() const {
    UiSystem::ensureLayout();
    // All four corners are mapped because under rotation any of them can be the outermost.
    Vec2 c[4] = {toCanvas_.apply({rect_.x, rect_.y}), toCanvas_.apply({rect_.x + rect_.w, rect_.y}),
                 toCanvas_.apply({rect_.x + rect_.w, rect_.y + rect_.h}),
                 toCanvas_.apply({rect_.x, rect_.y + rect_.h})};
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::containsCanvasPoint(Vec2 p) const {
    UiSystem::ensureLayout();
    // An element scaled to nothing has no inverse matrix, so it contains no point.
    if (std::fabs(toCanvas_.determinant()) < 1e-12f) return false;
    return rect_.contains(toCanvas_.inverse().apply(p));
}

} // namespace eng
