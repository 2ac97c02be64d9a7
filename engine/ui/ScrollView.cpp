#include "engine/ui/ScrollView.h"

#include <cmath>

namespace eng {

namespace {

RectTransform* own(const ScrollView& s) {
    return s.gameObject().getComponent<RectTransform>();
}

// Canvas pixels per unit of the content's anchored position (its parent's scale).
float contentScale(const RectTransform& content) {
    GameObject* parent = content.gameObject().parent();
    auto* prt = parent ? parent->getComponent<RectTransform>() : nullptr;
    if (!prt) return 1;
    float s = std::sqrt(std::fabs(prt->toCanvasAtLastLayout().determinant()));
    return s > 1e-6f ? s : 1.0f;
}

} // namespace

Vec2 ScrollView::limitsX() const {
    RectTransform* c = content.get();
    if (!c) return {0, 0};
    if (horizontalLimits)
        return {std::min(horizontalLimits->x, horizontalLimits->y),
                std::max(horizontalLimits->x, horizontalLimits->y)};
    float x = c->anchoredPosition.x;
    if (movement == Movement::Unrestricted || !horizontal) return {x, x};
    // The boxes belong to the last layout, so the limits are measured from where it put the
    // content, not from where the content is now.
    x = c->positionAtLastLayout().x;
    RectTransform* v = viewport.get() ? viewport.get() : own(*this);
    if (!v) return {x, x};
    Rect vb = v->boundsAtLastLayout(), cb = c->boundsAtLastLayout();
    float k = contentScale(*c);
    // The content keeps covering the viewport; a narrower content keeps to the start.
    float toLeft = (vb.x - cb.x) / k;
    float toRight = ((vb.x + vb.w) - (cb.x + cb.w)) / k;
    if (cb.w <= vb.w) return {x + toLeft, x + toLeft};
    return {x + toRight, x + toLeft};
}

Vec2 ScrollView::limitsY() const {
    RectTransform* c = content.get();
    if (!c) return {0, 0};
    if (verticalLimits)
        return {std::min(verticalLimits->x, verticalLimits->y),
                std::max(verticalLimits->x, verticalLimits->y)};
    float y = c->anchoredPosition.y;
    if (movement == Movement::Unrestricted || !vertical) return {y, y};
    y = c->positionAtLastLayout().y;
    RectTransform* v = viewport.get() ? viewport.get() : own(*this);
    if (!v) return {y, y};
    Rect vb = v->boundsAtLastLayout(), cb = c->boundsAtLastLayout();
    float k = contentScale(*c);
    float toTop = (vb.y - cb.y) / k;
    float toBottom = ((vb.y + vb.h) - (cb.y + cb.h)) / k;
    if (cb.h <= vb.h) return {y + toTop, y + toTop};
    return {y + toBottom, y + toTop};
}

Vec2 ScrollView::clampPosition(Vec2 p) const {
    bool limitX = horizontalLimits || (movement == Movement::Clamped && horizontal);
    bool limitY = verticalLimits || (movement == Movement::Clamped && vertical);
    if (limitX) {
        Vec2 l = limitsX();
        p.x = std::clamp(p.x, l.x, l.y);
    }
    if (limitY) {
        Vec2 l = limitsY();
        p.y = std::clamp(p.y, l.x, l.y);
    }
    return p;
}

Vec2 ScrollView::normalizedPosition() const {
    RectTransform* c = content.get();
    if (!c) return {};
    Vec2 lx = limitsX(), ly = limitsY();
    auto norm = [](float v, Vec2 l) {
        return l.y - l.x > 1e-6f ? clamp01((v - l.x) / (l.y - l.x)) : 0.0f;
    };
    return {norm(c->anchoredPosition.x, lx), norm(c->anchoredPosition.y, ly)};
}

void ScrollView::beginDrag() {
    RectTransform* c = content.get();
    if (!c || dragging_) return;
    dragging_ = true;
    dragStart_ = c->anchoredPosition;
    auto handlers = onBeginDrag;
    for (auto& h : handlers)
        if (h) h();
}

void ScrollView::dragTo(Vec2 delta) {
    RectTransform* c = content.get();
    if (!c || !dragging_) return;
    float k = contentScale(*c);
    // From the start of the drag, not from the last move: the end point depends only on how far
    // the finger went, so a replayed drag along a straight line lands on the same spot.
    Vec2 p = dragStart_;
    if (horizontal) p.x += delta.x / k;
    if (vertical) p.y += delta.y / k;
    c->anchoredPosition = clampPosition(p);
    reportIfMoved();
}

void ScrollView::wheel(int notches) {
    if (notches == 0 || dragging_) return;
    if (onWheel) {
        onWheel(notches);
        return;
    }
    RectTransform* c = content.get();
    if (!c) return;
    // As a drag the other way: the content moves up (or left) to show what comes next.
    const float d = -wheelStep * float(notches) / contentScale(*c);
    Vec2 p = c->anchoredPosition;
    if (vertical)
        p.y += d;
    else if (horizontal)
        p.x += d;
    c->anchoredPosition = clampPosition(p);
    reportIfMoved();
}

void ScrollView::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    auto handlers = onEndDrag;
    for (auto& h : handlers)
        if (h) h();
}

void ScrollView::lateUpdate() {
    if (RectTransform* c = content.get(); c && !dragging_)
        c->anchoredPosition = clampPosition(c->anchoredPosition);
    reportIfMoved();
}

void ScrollView::reportIfMoved() {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 p = c->anchoredPosition;
    if (lastReported_ && *lastReported_ == p) return;
    bool first = !lastReported_;
    lastReported_ = p;
    if (first) return; // where it starts is not a move
    Vec2 n = normalizedPosition();
    auto handlers = onValueChanged;
    for (auto& h : handlers)
        if (h) h(n);
}

} // namespace eng
