/*
 * Plays a keyed animation of scale, opacity and offset on a UI element. Starting playback rewinds
 * the clock and poses the element at once; each update then advances the clock and poses it again,
 * looping or ending with the finish handlers. Posing layers the keys over the element's own scale
 * and position, remembering what was last applied so that changes made elsewhere survive.
 */
#include "engine/ui/UiTween.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace eng {

float ease(Ease e, float t) {
    t = clamp01(t);
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutCubic:
        return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::OutBack: {
        // Overshoots by about 10% before settling: the "pop" of a counter.
        const float c1 = 1.70158f, c3 = c1 + 1;
        // u runs from -1 to 0, so the curve starts at 1 - c3 + c1 = 0 and ends at exactly 1.
        float u = t - 1;
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}

void UiTween::awake() {
    if (!gameObject().getComponent<CanvasGroup>()) gameObject().addComponent<CanvasGroup>();
    if (playOnShow) play();
}

void UiTween::onActiveChanged(bool active) {
    if (active && playOnShow)
        play();
    else if (!active)
        stop();
}

void UiTween::play() {
    playing_ = !keys.empty();
    elapsed_ = 0;
    applyAt(0);
}

// Leaves the element in its current pose and doesn't call onFinished.
void UiTween::stop() {
    playing_ = false;
}

void UiTween::animationUpdate() {
    if (!playing_) return;
    elapsed_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    float d = duration();
    if (loop && d > 0) {
        // Subtracting keeps the remainder, so a long frame doesn't shift the cycle; the d > 0 test
        // above keeps this loop finite.
        while (elapsed_ >= d)
            elapsed_ -= d;
        applyAt(elapsed_);
        return;
    }
    applyAt(elapsed_);
    if (elapsed_ >= d) {
        // Cleared before the handlers run, so one that calls play() restarts the tween; the copied
        // list lets them edit onFinished.
        playing_ = false;
        auto handlers = onFinished;
        for (auto& h : handlers)
            if (h) h();
    }
}

void UiTween::applyAt(float t) {
    if (keys.empty()) return;
    TweenKey k = keys.front();
    if (t >= keys.back().time) {
        k = keys.back();
    } else {
        for (size_t i = 1; i < keys.size(); ++i) {
            if (t > keys[i].time) continue;
            const TweenKey& a = keys[i - 1];
            const TweenKey& b = keys[i];
            float span = b.time - a.time;
            // The easing belongs to the key being approached; keys sharing a time jump straight to
            // the later one.
            float u = span > 0 ? ease(b.ease, (t - a.time) / span) : 1.0f;
            k.scale = a.scale + (b.scale - a.scale) * u;
            k.alpha = a.alpha + (b.alpha - a.alpha) * u;
            k.offset = a.offset + (b.offset - a.offset) * u;
            break;
        }
        if (t < keys.front().time) k = keys.front();
    }
    Transform& tr = transform();
    Vec3 cur = tr.localScale();
    if (!wroteScale_ || cur != lastWritten_) {
        // Someone else set the scale: that is the element's own scale from now on.
        auto unscale = [](float v, float by) { return std::fabs(by) > 1e-6f ? v / by : v; };
        baseScale_ = wroteScale_
                         ? Vec2{unscale(cur.x, appliedScale_.x), unscale(cur.y, appliedScale_.y)}
                         : Vec2{cur.x, cur.y};
    }
    lastWritten_ = {baseScale_.x * k.scale.x, baseScale_.y * k.scale.y, cur.z};
    tr.setLocalScale(lastWritten_);
    wroteScale_ = true;
    appliedScale_ = k.scale;
    if (auto* rt = gameObject().getComponent<RectTransform>()) {
        // Swaps the previous offset for the new one: at 110 with 10 applied, an offset of 4 gives
        // 104.
        rt->anchoredPosition = rt->anchoredPosition - appliedOffset_ + k.offset;
        appliedOffset_ = k.offset;
    }
    if (auto* g = gameObject().getComponent<CanvasGroup>()) g->alpha = clamp01(k.alpha);
}

} // namespace eng
