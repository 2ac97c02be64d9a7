// Sound through SDL_mixer. The device is opened in the clips' own format (44100 Hz, 16-bit,
// stereo), so a clip's samples are handed to the mixer as they are, without a copy; the clip
// keeps the buffer alive for as long as the mixer may read it (see forgetClip).
//
// Every voice plays at its gain times the master bus's headroom, and the master bus (makeup gain
// and limiter) runs on the mixer's output: see MasterBus.
//
// Channels: the first few are kept for looping clips (music), the rest take one-shots; when every
// one-shot channel is busy, the oldest one-shot gives way to the new one.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace eng {

class MasterBus;

class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the sound device, or returns nullptr with `error` set (no sound card, no driver).
    static std::unique_ptr<SdlAudioBackend> open(std::string* error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    bool silent() const override { return false; }
    VoiceId play(const AudioClip& clip, PlayKind kind, float volume) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;
    void forgetClip(const AudioClip& clip) override;
    void stopAll() override;
    size_t soundingVoices() const override;
    void pauseOutput(bool paused) override;

    static constexpr int kChannels = 32;
    static constexpr int kLoopChannels = 4;

private:
    SdlAudioBackend() = default;
    Mix_Chunk* chunkFor(const AudioClip& clip);
    int freeLoopChannel() const;
    int channelOf(VoiceId voice) const;

    std::unordered_map<uint64_t, Mix_Chunk*> chunks_;
    std::array<VoiceId, kChannels> channelVoice_{};
    std::unique_ptr<MasterBus> master_;
    bool paused_ = false;
};

} // namespace eng
