/*
 * Holds a number within a range and mirrors it in the anchors of a fill and a handle element. The
 * setters, and a drag through setNormalizedValue(), end in apply(), which bounds and stores the
 * value, refreshes the anchors and then tells the handlers.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace eng {

float Slider::normalizedValue() const {
    float span = max_ - min_;
    if (std::fabs(span) < 1e-12f) return 0;
    return clamp01((value_ - min_) / span);
}

void Slider::apply(float v, bool notify) {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (wholeNumbers) v = std::round(v);
    // NaN and both infinities become the lower bound; std::clamp would let a NaN through.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    bool changed = v != value_;
    value_ = v;
    refresh();
    if (changed && notify) {
        // Run from a copy, so a handler may edit onValueChanged during the loop.
        auto handlers = onValueChanged;
        for (auto& h : handlers)
            if (h) h(value_);
    }
}

void Slider::setMinValue(float v) {
    min_ = v;
    apply(value_, true);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    apply(value_, true);
}

void Slider::setValue(float v) {
    apply(v, true);
}

void Slider::setNormalizedValue(float t) {
    apply(min_ + (max_ - min_) * clamp01(t), true);
}

void Slider::refresh() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {t, 1};
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin = {t, 0};
        h->anchorMax = {t, 1};
    }
}

void Slider::dragTo(Vec2 canvasPoint) {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.w <= 0) return;
    Vec2 local = rt->toCanvas().inverse().apply(canvasPoint);
    // r.x is the left edge seen from the pivot: with r.x -100, width 200 and local.x 50 this gives
    // 0.75.
    setNormalizedValue((local.x - r.x) / r.w);
}

} // namespace eng
