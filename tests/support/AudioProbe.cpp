/*
 * Keeps sound requests in memory instead of playing them. A play call adds an entry to `voices`,
 * and later calls find it by its id and change it in place, so a test can still inspect a voice
 * after it was stopped.
 */
#include "support/AudioProbe.h"

namespace test {

std::unique_ptr<eng::AudioClip> silentClip(const std::string& name, double seconds) {
    auto frames = size_t(seconds * eng::AudioClip::kSampleRate);
    return std::make_unique<eng::AudioClip>(
        name, std::vector<int16_t>(frames * eng::AudioClip::kChannels, 0));
}

eng::VoiceId ProbeAudioBackend::play(const eng::AudioClip& clip, eng::PlayKind kind, float volume) {
    eng::VoiceId id = eng::Audio::nextVoiceId();
    // `playing` is left out of the braces and takes its default, true.
    voices[id] = {clip.name(), kind, volume};
    return id;
}

void ProbeAudioBackend::stop(eng::VoiceId voice) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.playing = false;
}

void ProbeAudioBackend::setVolume(eng::VoiceId voice, float volume) {
    auto it = voices.find(voice);
    if (it != voices.end()) it->second.volume = volume;
}

bool ProbeAudioBackend::isPlaying(eng::VoiceId voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && it->second.playing;
}

void ProbeAudioBackend::stopAll() {
    for (auto& [id, v] : voices)
        v.playing = false;
}

size_t ProbeAudioBackend::soundingVoices() const {
    size_t n = 0;
    for (auto& [id, v] : voices)
        n += v.playing ? 1 : 0;
    return n;
}

void AudioFixture::SetUp() {
    EngineFixture::SetUp();
    eng::Audio::reset();
}

void AudioFixture::TearDown() {
    // The app goes first, so whatever it still does to sound while closing is cleared by the reset
    // after it.
    EngineFixture::TearDown();
    eng::Audio::reset();
}

} // namespace test
