// Helpers for sound tests: clips of a chosen length, a backend that remembers every call, and a
// fixture that starts each test with the null output and an empty play record.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "support/EngineFixture.h"

#include <map>
#include <memory>
#include <string>

namespace test {

/// A clip of silence `seconds` long.
std::unique_ptr<eng::AudioClip> silentClip(const std::string& name, double seconds);

/// A backend that records what it is asked; voices never end unless stopped.
class ProbeAudioBackend : public eng::AudioBackend {
public:
    struct Voice {
        std::string clip;
        eng::PlayKind kind;
        float volume;
        bool playing = true;
    };
    const char* name() const override { return "probe"; }
    bool silent() const override { return true; }
    eng::VoiceId play(const eng::AudioClip& clip, eng::PlayKind kind, float volume) override;
    void stop(eng::VoiceId voice) override;
    void setVolume(eng::VoiceId voice, float volume) override;
    bool isPlaying(eng::VoiceId voice) const override;
    void forgetClip(const eng::AudioClip&) override {}
    void stopAll() override;
    size_t soundingVoices() const override;

    std::map<eng::VoiceId, Voice> voices;
};

class AudioFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace test
