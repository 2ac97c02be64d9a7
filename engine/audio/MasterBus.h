// The last stage of the mix, where every voice has been summed. Voices are summed with headroom
// (each at kHeadroom of its gain), so that many sounds at once do not saturate the 16-bit sum;
// this stage brings the sum back up and a peak limiter holds it below kCeiling. The limiter acts
// at once on a peak (no sample ever leaves above the ceiling) and lets go over kRelease seconds,
// so a pile of effects is turned down together rather than clipped.
//
// The device backend runs it on the mixer's output (on the audio thread); the offline mixer runs
// the same stage, so a rendered mix measures what a speaker gets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {

class MasterBus {
public:
    /// The sum's headroom: voices mix at a quarter of their gain (12 dB down).
    static constexpr float kHeadroom = 0.25f;
    /// The loudest gain a voice may ask for: full scale before the headroom.
    static constexpr float kMaxVoiceGain = 1.0f / kHeadroom;
    /// The limiter's ceiling: -1 dBFS, as loud as a peak may be.
    static constexpr float kCeiling = 0.891251f;
    /// Seconds over which the limiter's gain comes back after a peak.
    static constexpr float kRelease = 0.12f;

    explicit MasterBus(int sampleRate);

    /// Processes `frames` interleaved stereo frames in place: makeup gain and the limiter.
    void process(int16_t* interleaved, size_t frames);
    /// The limiter's gain right now (1: not limiting).
    float limiterGain() const { return gain_; }

private:
    float gain_ = 1.0f;
    float releaseStep_;
};

} // namespace eng
