/*
 * Stands in for a device by mapping each voice id to the frame at which it ends, and compares that
 * with Time::frameCount(). Ended voices stay in the map until play() or soundingVoices() sweeps
 * them out; isPlaying() tests the end frame itself, so it needs no sweep.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

#include <cmath>

namespace eng {

namespace {
constexpr double kNominalFramesPerSecond = 60.0;

bool ended(int64_t endFrame) {
    return Time::frameCount() >= endFrame;
}
} // namespace

VoiceId NullAudioBackend::play(const AudioClip& clip, PlayKind kind, float volume) {
    prune();
    // A clip shorter than a frame still sounds in the frame it started.
    auto length = int64_t(std::ceil(clip.seconds() * kNominalFramesPerSecond));
    if (length < 1) length = 1;
    VoiceId id = Audio::nextVoiceId();
    // A clip of 0.51 s gives ceil(30.6) = 31 frames: started at frame 100, it sounds through frame
    // 130.
    voices_[id] = {clip.id(), kind == PlayKind::Loop, Time::frameCount() + length, volume};
    return id;
}

void NullAudioBackend::stop(VoiceId voice) {
    voices_.erase(voice);
}

void NullAudioBackend::setVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
}

bool NullAudioBackend::isPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    // A looping voice ignores its end frame and goes only by stop(), stopAll() or forgetClip().
    return it->second.loop || !ended(it->second.endFrame);
}

void NullAudioBackend::forgetClip(const AudioClip& clip) {
    std::erase_if(voices_, [&](const auto& kv) { return kv.second.clipId == clip.id(); });
}

void NullAudioBackend::stopAll() {
    voices_.clear();
}

size_t NullAudioBackend::soundingVoices() const {
    prune();
    return voices_.size();
}

void NullAudioBackend::prune() const {
    std::erase_if(voices_,
                  [](const auto& kv) { return !kv.second.loop && ended(kv.second.endFrame); });
}

} // namespace eng
