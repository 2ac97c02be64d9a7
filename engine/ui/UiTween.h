// A small keyframed animation of a UI element's scale, opacity and position, played each time
// the element is shown (a banner sliding in, a combo counter popping, a flash fading). When it
// reaches its last key it stays there and calls its end handlers: the banner hides itself from
// one. Game time drives it by default, so it stops while the game is paused.
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <vector>

namespace eng {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

/// Eases t in 0..1.
float ease(Ease e, float t);

struct TweenKey {
    float time = 0;            // seconds from the start
    Vec2 scale{1, 1};          // times the element's own scale
    float alpha = 1;           // opacity of the element and everything below it
    Vec2 offset;               // canvas pixels added to the element's position
    Ease ease = Ease::OutQuad; // how the animation moves into this key
};

class UiTween : public Component {
public:
    const char* typeName() const override { return "UiTween"; }

    /// In time order; the first key's values hold from the start until its time.
    std::vector<TweenKey> keys;
    /// Start from the first key whenever the element becomes active.
    bool playOnShow = true;
    bool loop = false;
    /// Run on real frame time (keeps moving while the game is paused).
    bool unscaledTime = false;
    /// After the last key (never with loop).
    std::vector<std::function<void()>> onFinished;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    float duration() const { return keys.empty() ? 0 : keys.back().time; }
    /// Seconds since play().
    float elapsed() const { return elapsed_; }

    void awake() override;
    void animationUpdate() override;
    void onActiveChanged(bool active) override;

private:
    void applyAt(float t);
    bool playing_ = false;
    float elapsed_ = 0;
    // What the tween last added, so the element's own values can be told apart from it.
    Vec2 appliedScale_{1, 1};
    Vec2 appliedOffset_;
    Vec2 baseScale_{1, 1};
    Vec3 lastWritten_;
    bool wroteScale_ = false;
};

} // namespace eng
