// The silent backend: used headless, in tests, and whenever no sound device can be opened. It
// keeps the voices' bookkeeping so that sources behave as with a device: a one-shot or a clip
// played once counts as sounding for its length, measured in frames at 60 a second from the
// frame it started (deterministic, whatever the real frame time).
#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <unordered_map>

namespace eng {

class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    bool silent() const override { return true; }
    VoiceId play(const AudioClip& clip, PlayKind kind, float volume) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;
    void forgetClip(const AudioClip& clip) override;
    void stopAll() override;
    size_t soundingVoices() const override;

private:
    struct Voice {
        uint64_t clipId;
        bool loop;
        int64_t endFrame; // first frame at which a non-looping voice no longer sounds
        float volume;
    };
    /// Drops the voices that have ended; keeps the map small in long runs.
    void prune() const;

    mutable std::unordered_map<VoiceId, Voice> voices_;
};

} // namespace eng
