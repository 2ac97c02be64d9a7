/*
 * Holds a clip's samples, either given at once or generated on first request. The ready flag is
 * the gate: it is set only after the samples are in place, and they are not changed afterwards, so
 * readers that see it set need no lock.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
std::atomic<uint64_t> g_nextClipId{1};
} // namespace

// The frame count is read before the samples are moved, since members initialise in declaration
// order.
AudioClip::AudioClip(std::string name, std::vector<int16_t> interleaved)
    : name_(std::move(name)), id_(g_nextClipId++), frames_(interleaved.size() / kChannels),
      samples_(std::move(interleaved)) {
    // Cuts an incomplete last frame: 5 samples make 2 frames, so 4 are kept.
    samples_.resize(frames_ * kChannels);
    ready_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, size_t frames, Generator generator)
    : name_(std::move(name)), id_(g_nextClipId++), frames_(frames),
      generator_(std::move(generator)) {
    // Without a generator the clip is silence of the requested length.
    if (!generator_) {
        samples_.assign(frames_ * kChannels, 0);
        ready_.store(true, std::memory_order_release);
    }
}

AudioClip::~AudioClip() {
    // A backend may still be playing straight from our buffer.
    Audio::clipDestroyed(*this);
}

std::span<const int16_t> AudioClip::samples() const {
    if (!ready_.load(std::memory_order_acquire)) {
        std::lock_guard lock(mutex_);
        // Checked again because another thread may have made the samples while this one waited for
        // the lock; the mutex already gives the ordering, so a relaxed load is enough.
        if (!ready_.load(std::memory_order_relaxed)) {
            std::vector<int16_t> made = generator_();
            if (made.size() != frames_ * kChannels) {
                Log::warning("audio: clip '" + name_ + "' was made with " +
                             std::to_string(made.size() / kChannels) + " frames instead of " +
                             std::to_string(frames_) + "; fitted to its length");
                made.resize(frames_ * kChannels, 0);
            }
            samples_ = std::move(made);
            // Frees whatever the generator captured; it is not needed again.
            generator_ = nullptr;
            ready_.store(true, std::memory_order_release);
        }
    }
    return {samples_.data(), samples_.size()};
}

} // namespace eng
