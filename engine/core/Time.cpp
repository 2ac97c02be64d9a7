/*
 * Keeps one process-wide clock behind static functions. beginFrame sets both deltas and advances
 * game time and the frame count; between enterFixedStep and leaveFixedStep, deltaTime reports the
 * fixed step instead of the frame's.
 */
#include "engine/core/Time.h"

namespace eng {
namespace {
struct Clock {
    float delta = 0, unscaled = 0, scale = 1;
    double time = 0;
    int64_t frames = 0;
    bool inFixed = false;
};
Clock& clock() {
    static Clock c;
    return c;
}
} // namespace

float Time::deltaTime() {
    return clock().inFixed ? fixedDeltaTime() : clock().delta;
}
float Time::unscaledDeltaTime() {
    return clock().unscaled;
}
double Time::time() {
    return clock().time;
}
float Time::timeScale() {
    return clock().scale;
}
void Time::setTimeScale(float scale) {
    // Negative scales become 0. The current frame's delta is already computed, so a change shows
    // from the next beginFrame.
    clock().scale = scale < 0 ? 0 : scale;
}
int64_t Time::frameCount() {
    return clock().frames;
}

void Time::beginFrame(float unscaledDelta) {
    auto& c = clock();
    c.unscaled = unscaledDelta;
    c.delta = unscaledDelta * c.scale;
    c.time += c.delta;
    ++c.frames;
}

void Time::enterFixedStep() {
    clock().inFixed = true;
}
void Time::leaveFixedStep() {
    clock().inFixed = false;
}

void Time::reset() {
    clock() = Clock{};
}

void Time::restore(double time, int64_t frameCount, float timeScale) {
    auto& c = clock();
    // A fresh Clock also clears inFixed and both deltas before the recorded values go in.
    c = Clock{};
    c.time = time;
    c.frames = frameCount;
    c.scale = timeScale < 0 ? 0 : timeScale;
    // As the frame loop leaves them at the end of a frame (its frames are always 1/60 s).
    if (frameCount > 0) {
        c.unscaled = 1.0f / 60.0f;
        c.delta = c.unscaled * c.scale;
    }
}

} // namespace eng
