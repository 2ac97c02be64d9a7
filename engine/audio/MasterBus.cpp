/*
 * Brings the mixer's 16-bit sum back to full level and limits it in place, frame by frame, with
 * one gain for both channels that carries over between calls.
 */
#include "engine/audio/MasterBus.h"

#include <algorithm>
#include <cmath>

namespace eng {

MasterBus::MasterBus(int sampleRate)
    : releaseStep_(1.0f - std::exp(-1.0f / (kRelease * float(std::max(sampleRate, 1))))) {}

void MasterBus::process(int16_t* s, size_t frames) {
    constexpr float kMakeup = 1.0f / kHeadroom / 32768.0f;
    for (size_t i = 0; i < frames; ++i, s += 2) {
        float l = float(s[0]) * kMakeup, r = float(s[1]) * kMakeup;
        float peak = std::max(std::fabs(l), std::fabs(r));
        // A sample of 16384 is 2.0 after makeup, so the target is about 0.446 and it leaves at
        // 29204.
        float target = peak > kCeiling ? kCeiling / peak : 1.0f;
        // Down at once (the peak leaves at the ceiling), up slowly.
        if (target < gain_)
            gain_ = target;
        else
            gain_ += (target - gain_) * releaseStep_;
        float g = std::min(gain_, target) * 32767.0f;
        s[0] = int16_t(std::lround(std::clamp(l * g, -32768.0f, 32767.0f)));
        s[1] = int16_t(std::lround(std::clamp(r * g, -32768.0f, 32767.0f)));
    }
}

} // namespace eng
