// The mix rendered without a device, sample for sample as the device backend makes it: each
// voice at its gain times the master bus's headroom, in the mixer's own 1/128 volume steps,
// summed into 16-bit with saturation, then through the master bus. Tests and tools use it to
// measure what a speaker would get from a scene (levels, peaks) without real-time playback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class AudioClip;

struct MixVoice {
    const AudioClip* clip = nullptr;
    /// Output frame at which the voice starts.
    int64_t start = 0;
    /// Output frame at which it is silenced (-1: it plays to its end, or for ever when looping).
    int64_t stop = -1;
    /// The voice's gain as an AudioSource hands it to the backend (volume times mix gain).
    float gain = 1.0f;
    bool loop = false;
};

class OfflineMixer {
public:
    /// `frames` frames of interleaved stereo at AudioClip::kSampleRate.
    static std::vector<int16_t> render(const std::vector<MixVoice>& voices, size_t frames);
    /// The mixer's volume step (0..128) for a voice of gain `gain`, after the headroom.
    static int volumeStep(float gain);
};

} // namespace eng
