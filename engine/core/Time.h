// Frame and game time. Game time and delays follow the global time scale; the frame loop owns
// the clock (see App), game code only reads it.
#pragma once

#include <cstdint>

namespace eng {

class Time {
public:
    /// Scaled seconds of the current frame (inside fixedUpdate: the fixed step).
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Scaled seconds since the game started; stands still at time scale 0.
    static double time();
    static float timeScale();
    /// 1 while the game runs, 0 while paused; any value >= 0 is accepted.
    static void setTimeScale(float scale);
    /// The physics step in seconds.
    static constexpr float fixedDeltaTime() { return 0.02f; }
    static int64_t frameCount();

    // Driven by the frame loop only.
    static void beginFrame(float unscaledDelta);
    static void enterFixedStep();
    static void leaveFixedStep();
    static void reset();
    /// Puts the clock at a recorded moment (a replayed run's first frame follows).
    static void restore(double time, int64_t frameCount, float timeScale);
};

} // namespace eng
