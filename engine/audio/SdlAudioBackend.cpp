#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MasterBus.h"
#include "engine/audio/OfflineMixer.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// About 23 ms at 44100 Hz: short enough that an effect lands with its action.
constexpr int kDeviceBufferFrames = 1024;
constexpr int kOneShotGroup = 1;

// The same steps as the offline mixer's, so that a rendered mix is what the device plays.
int mixerVolume(float volume) {
    return OfflineMixer::volumeStep(volume) * MIX_MAX_VOLUME / 128;
}

// On the audio thread, after the mixer summed the channels.
void masterStage(void* bus, Uint8* stream, int len) {
    static_cast<MasterBus*>(bus)->process(reinterpret_cast<int16_t*>(stream),
                                          size_t(len) / (sizeof(int16_t) * 2));
}
} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* error) {
    // After a failed open the audio subsystem stays up (see below): a later attempt reuses it.
    static bool heldAfterFailure = false;
    if (!heldAfterFailure && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    heldAfterFailure = false;
    // No allowed changes: SDL converts to whatever the hardware wants, and our clips stay
    // playable as they are.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels,
                            kDeviceBufferFrames, nullptr, 0) != 0) {
        if (error) *error = Mix_GetError();
        // Closing the subsystem here would wait for SDL's device-watching thread to wake from
        // its 100 ms sleep, and the first picture with it: a machine without a sound card would
        // start a tenth of a second later for nothing. The subsystem is left up instead; the
        // process's end takes the thread down.
        heldAfterFailure = true;
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kLoopChannels);
    Mix_GroupChannels(kLoopChannels, kChannels - 1, kOneShotGroup);
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    backend->master_ = std::make_unique<MasterBus>(AudioClip::kSampleRate);
    Mix_SetPostMix(masterStage, backend->master_.get());
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::chunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.id());
    if (it != chunks_.end()) return it->second;
    auto samples = clip.samples();
    if (samples.empty()) return nullptr;
    // The mixer only reads the buffer; the clip owns it and outlives the chunk (forgetClip).
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data()));
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, Uint32(samples.size_bytes()));
    if (!chunk) {
        Log::warning("audio: cannot load clip '" + clip.name() + "': " + Mix_GetError());
        return nullptr;
    }
    chunks_[clip.id()] = chunk;
    return chunk;
}

int SdlAudioBackend::freeLoopChannel() const {
    for (int ch = 0; ch < kLoopChannels; ++ch)
        if (!Mix_Playing(ch)) return ch;
    return -1;
}

int SdlAudioBackend::channelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelVoice_[size_t(ch)] == voice) return ch;
    return -1;
}

VoiceId SdlAudioBackend::play(const AudioClip& clip, PlayKind kind, float volume) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return 0;
    int loops = kind == PlayKind::Loop ? -1 : 0;
    int channel = -1;
    if (kind != PlayKind::OneShot) channel = freeLoopChannel();
    if (channel < 0 && Mix_GroupAvailable(kOneShotGroup) < 0) {
        // Every one-shot channel is busy: the oldest sound has mostly faded by now.
        int oldest = Mix_GroupOldest(kOneShotGroup);
        if (oldest >= 0) Mix_HaltChannel(oldest);
    }
    if (channel < 0) channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) {
        Log::warning("audio: no free channel for '" + clip.name() + "'");
        return 0;
    }
    // Set the volume before the first sample is mixed.
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loops) < 0) {
        Log::warning("audio: cannot play '" + clip.name() + "': " + Mix_GetError());
        return 0;
    }
    // A voice started while the output is held waits with the others.
    if (paused_) Mix_Pause(channel);
    VoiceId id = Audio::nextVoiceId();
    channelVoice_[size_t(channel)] = id;
    return id;
}

void SdlAudioBackend::stop(VoiceId voice) {
    int ch = channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[size_t(ch)] = 0;
}

void SdlAudioBackend::setVolume(VoiceId voice, float volume) {
    int ch = channelOf(voice);
    if (ch >= 0) Mix_Volume(ch, mixerVolume(volume));
}

bool SdlAudioBackend::isPlaying(VoiceId voice) const {
    int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioBackend::forgetClip(const AudioClip& clip) {
    auto it = chunks_.find(clip.id());
    if (it == chunks_.end()) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (Mix_GetChunk(ch) == it->second) {
            Mix_HaltChannel(ch);
            channelVoice_[size_t(ch)] = 0;
        }
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void SdlAudioBackend::stopAll() {
    Mix_HaltChannel(-1);
    channelVoice_.fill(0);
}

size_t SdlAudioBackend::soundingVoices() const {
    size_t n = 0;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelVoice_[size_t(ch)] != 0 && Mix_Playing(ch)) ++n;
    return n;
}

void SdlAudioBackend::pauseOutput(bool paused) {
    paused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

} // namespace eng
