// What the audio layer asks of a sound output. A backend plays voices: one clip each, looping or
// once, at a volume, until it ends or is stopped. Backends are used from the main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {

class AudioClip;

/// How a clip was started: a source's own clip (looping or once) or a one-shot on top.
enum class PlayKind { Loop, Once, OneShot };

/// 0 means "no voice" (nothing could be played).
using VoiceId = uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Short name for logs and dumps ("null", "sdl").
    virtual const char* name() const = 0;
    /// True when nothing reaches a speaker, so clips never need their samples.
    virtual bool silent() const = 0;
    /// Starts `clip` from its beginning at gain `volume` (0..MasterBus::kMaxVoiceGain: a
    /// source's volume times its mix gain). Returns the new voice, or 0 when it cannot play.
    virtual VoiceId play(const AudioClip& clip, PlayKind kind, float volume) = 0;
    /// Silences a voice at once; unknown or finished voices are ignored.
    virtual void stop(VoiceId voice) = 0;
    /// Changes the gain (as for play) of a sounding voice.
    virtual void setVolume(VoiceId voice, float volume) = 0;
    /// True while the voice sounds: not stopped, and looping or not yet at its end.
    virtual bool isPlaying(VoiceId voice) const = 0;
    /// The clip is about to be freed: stop whatever plays it and drop anything made from it.
    virtual void forgetClip(const AudioClip& clip) = 0;
    /// Stops every voice.
    virtual void stopAll() = 0;
    /// Holds every voice where it is (true) or lets them go on (false): nothing is heard while
    /// held, and voices keep their place and their ends.
    virtual void pauseOutput(bool /*paused*/) {}
    /// Voices sounding right now.
    virtual size_t soundingVoices() const = 0;
};

} // namespace eng
