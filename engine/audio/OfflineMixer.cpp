/*
 * Adds the voices one after another into a stereo buffer, then runs a new MasterBus over the
 * whole, so no limiter state carries over between renders.
 */
#include "engine/audio/OfflineMixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/MasterBus.h"

#include <algorithm>
#include <cmath>

namespace eng {

int OfflineMixer::volumeStep(float gain) {
    if (std::isnan(gain)) return 0;
    float g = std::clamp(gain, 0.0f, MasterBus::kMaxVoiceGain) * MasterBus::kHeadroom;
    // Gain 1 gives 0.25 * 128 = 32 and the largest, 4, gives 128; below 1/64 it rounds to 0 and
    // render() skips the voice.
    return int(std::lround(g * 128.0f));
}

std::vector<int16_t> OfflineMixer::render(const std::vector<MixVoice>& voices, size_t frames) {
    std::vector<int16_t> out(frames * 2, 0);
    const int64_t total = int64_t(frames);
    for (const MixVoice& v : voices) {
        if (!v.clip || v.clip->frames() == 0) continue;
        int step = volumeStep(v.gain);
        if (step == 0) continue;
        std::span<const int16_t> src = v.clip->samples();
        const int64_t length = int64_t(src.size() / 2);
        int64_t end = v.stop >= 0 ? std::min(v.stop, total) : total;
        if (!v.loop) end = std::min(end, v.start + length);
        for (int64_t f = std::max<int64_t>(v.start, 0); f < end; ++f) {
            // A negative start enters the clip part-way: with start -100, output frame 0 reads
            // clip frame 100. The modulo matters only for loops.
            int64_t at = (f - v.start) % length;
            for (int c = 0; c < 2; ++c) {
                // As the mixer adds a channel: scaled by its step, then added with saturation.
                int add = int(src[size_t(at * 2 + c)]) * step / 128;
                int16_t& d = out[size_t(f * 2 + c)];
                d = int16_t(std::clamp(int(d) + add, -32768, 32767));
            }
        }
    }
    MasterBus bus(AudioClip::kSampleRate);
    bus.process(out.data(), frames);
    return out;
}

} // namespace eng
