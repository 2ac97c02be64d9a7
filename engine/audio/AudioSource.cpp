/*
 * Plays one main clip and any number of overlapping one-shots through the current backend, and
 * records what was asked of it. The source keeps only voice ids, so it asks the backend which of
 * them still sound. Volume and mix gain stay separate here: the backend receives their capped
 * product, while the record stores each on its own.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MasterBus.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
uint64_t g_nextSourceId = 1;

float clampVolume(float v) {
    // NaN has to be caught first, because std::clamp would hand it back unchanged.
    if (std::isnan(v)) return 0.0f;
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

AudioSource::AudioSource() : id_(g_nextSourceId++) {}

AudioSource::~AudioSource() {
    // Removed without onDestroy (never woken, or its scene torn down): still end its sounds.
    silence(false);
}

void AudioSource::recordEvent(AudioEvent::Type type, const AudioClip* clip, PlayKind kind,
                              float volume) const {
    AudioEvent e;
    e.type = type;
    if (clip) e.clip = clip->name();
    e.source = gameObject().name();
    e.sourceId = id_;
    e.kind = kind;
    e.volume = volume;
    e.gain = mixGain_;
    e.frame = Time::frameCount();
    Audio::record(std::move(e));
}

float AudioSource::voiceGain(float volume) const {
    return std::min(volume * mixGain_, MasterBus::kMaxVoiceGain);
}

void AudioSource::setMixGain(float gain) {
    // A gain that is infinite or not a number falls back to 1, and a negative one becomes 0.
    mixGain_ = std::isfinite(gain) ? std::max(gain, 0.0f) : 1.0f;
    auto& b = Audio::backend();
    if (clipVoice_) b.setVolume(clipVoice_, voiceGain(volume_));
    pruneOneShots();
    for (auto& s : oneShots_)
        b.setVolume(s.voice, voiceGain(volume_ * s.scale));
}

void AudioSource::setVolume(float volume) {
    float v = clampVolume(volume);
    if (std::isnan(volume))
        Log::warning("audio: '" + gameObject().name() +
                     "' was given a volume that is not a number; set to 0");
    volume_ = v;
    auto& b = Audio::backend();
    if (clipVoice_) b.setVolume(clipVoice_, voiceGain(volume_));
    // Finished one-shots are dropped first, so only sounding voices are adjusted. Each keeps its
    // own scale: one started at scale 0.5 goes to 0.4 when the volume becomes 0.8, before mix
    // gain.
    pruneOneShots();
    for (auto& s : oneShots_)
        b.setVolume(s.voice, voiceGain(volume_ * s.scale));
    recordEvent(AudioEvent::Type::Volume, nullptr, PlayKind::OneShot, volume_);
}

void AudioSource::play() {
    if (!clip_) {
        Log::warning("audio: '" + gameObject().name() + "' was asked to play without a clip");
        return;
    }
    auto& b = Audio::backend();
    // A restart replaces the main voice instead of layering a second one; one-shots go on
    // sounding.
    if (clipVoice_) b.stop(clipVoice_);
    PlayKind kind = loop_ ? PlayKind::Loop : PlayKind::Once;
    clipVoice_ = b.play(*clip_, kind, voiceGain(volume_));
    // Recorded even if the backend returned 0, so the record shows requests and not just voices
    // that started.
    recordEvent(AudioEvent::Type::Play, clip_, kind, volume_);
}

void AudioSource::stop() {
    silence(true);
}

bool AudioSource::isPlaying() const {
    // The id stays set after a clip ends by itself, so a nonzero id alone does not prove that it
    // sounds.
    return clipVoice_ != 0 && Audio::backend().isPlaying(clipVoice_);
}

void AudioSource::playOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip) {
        Log::warning("audio: '" + gameObject().name() +
                     "' was asked to play a one-shot without a clip");
        return;
    }
    float scale = clampVolume(volumeScale);
    // Pruning at each new one-shot keeps the list from growing with voices that have ended.
    pruneOneShots();
    VoiceId v = Audio::backend().play(*clip, PlayKind::OneShot, voiceGain(volume_ * scale));
    if (v) oneShots_.push_back({v, scale});
    recordEvent(AudioEvent::Type::Play, clip, PlayKind::OneShot, volume_ * scale);
}

size_t AudioSource::playingOneShots() const {
    pruneOneShots();
    return oneShots_.size();
}

void AudioSource::onDestroy() {
    silence(false);
}

// Const because queries call it too; it only forgets ended voices and stops nothing.
void AudioSource::pruneOneShots() const {
    auto& b = Audio::backend();
    std::erase_if(oneShots_, [&](const OneShot& s) { return !b.isPlaying(s.voice); });
}

void AudioSource::silence(bool recordAlways) {
    auto& b = Audio::backend();
    // Must be worked out before the voices are stopped and forgotten, or it would come out false
    // each time.
    bool sounded = isPlaying() || playingOneShots() > 0;
    if (clipVoice_) b.stop(clipVoice_);
    clipVoice_ = 0;
    for (auto& s : oneShots_)
        b.stop(s.voice);
    oneShots_.clear();
    // An explicit stop is recorded even in silence, teardown only if something sounded. As the ids
    // are cleared above, the destructor running after onDestroy finds nothing sounding and adds no
    // second Stop.
    if (recordAlways || sounded)
        recordEvent(AudioEvent::Type::Stop, nullptr, PlayKind::OneShot, volume_);
}

} // namespace eng
