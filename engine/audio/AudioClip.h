// A named clip of PCM samples held in memory: 44100 Hz, signed 16-bit, stereo, interleaved
// (left, right). Every clip of the game is synthesized, so a clip is made from samples or from a
// generator that makes them on first use; either way its length is known from the start, which
// lets silent backends time a clip without making it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    /// Makes `frames` frames (frames * 2 interleaved samples). A generator that returns another
    /// size is padded with silence or cut, and logged.
    using Generator = std::function<std::vector<int16_t>()>;

    /// A clip from interleaved stereo samples; an odd count drops the last sample.
    AudioClip(std::string name, std::vector<int16_t> interleaved);
    /// A clip of `frames` frames whose samples `generator` makes the first time they are needed.
    AudioClip(std::string name, size_t frames, Generator generator);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    /// Unique for the life of the process; backends key their caches by it.
    uint64_t id() const { return id_; }
    size_t frames() const { return frames_; }
    double seconds() const { return double(frames_) / kSampleRate; }

    /// The interleaved samples; runs the generator first if it has not run yet. Safe to call
    /// from several threads: one makes the samples, the others wait for them.
    std::span<const int16_t> samples() const;
    /// True once the samples exist (without making them).
    bool isReady() const { return ready_.load(std::memory_order_acquire); }

private:
    std::string name_;
    uint64_t id_;
    size_t frames_;
    mutable Generator generator_;
    mutable std::vector<int16_t> samples_;
    mutable std::mutex mutex_;
    mutable std::atomic<bool> ready_{false};
};

} // namespace eng
