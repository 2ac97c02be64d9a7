// The audio layer's front: which output is open, and the record of what was played.
//
// The output opens once per process run: a sound device through SDL_mixer, or the silent null
// backend (headless, tests, and any machine where the device cannot open; the game then carries on
// without sound after one warning). Until something opens it, the null backend is in use.
//
// Every play, stop and volume change of an AudioSource is recorded, whatever the backend, so that
// tests and scenario scripts can check what the player would have heard.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip;

enum class AudioOutput {
    /// The sound device, falling back to Null when it cannot open.
    Device,
    /// No sound; voices are timed as if they played.
    Null,
};

struct AudioEvent {
    enum class Type { Play, Stop, Volume };
    Type type = Type::Play;
    /// The clip played (Play only).
    std::string clip;
    /// Name of the source's object, and the source's process-unique id.
    std::string source;
    uint64_t sourceId = 0;
    /// How the clip was started (Play only).
    PlayKind kind = PlayKind::OneShot;
    /// Play: the volume the clip started at. Volume: the source's new volume. Stop: unused.
    float volume = 0;
    /// The source's mix gain at the time (AudioSource::mixGain): the backend played the voice at
    /// volume times gain.
    float gain = 1;
    /// Time::frameCount() when it happened.
    int64_t frame = 0;
};

class Audio {
public:
    /// Opens the output. Asking for the device while it is open does nothing; asking for another
    /// output closes the current one first.
    static void open(AudioOutput output);
    /// Stops every voice and closes the output; the null backend is used until the next open.
    static void close();
    /// "sdl" or "null".
    static const char* backendName();
    /// True when nothing reaches a speaker.
    static bool silent();

    /// Everything recorded since the last clear, oldest first. Bounded: a long run keeps the
    /// newest entries.
    static const std::vector<AudioEvent>& played();
    static void clearPlayed();
    /// The Play entries of `clip` (by clip name), oldest first.
    static std::vector<AudioEvent> playsOf(const std::string& clip);
    /// Holds the output (nobody can see the game) or lets it go on; voices keep their place.
    static void pauseOutput(bool paused);
    static bool outputPaused();
    /// Voices sounding right now, over all sources.
    static size_t soundingVoices();

    // Audio layer internals.
    static AudioBackend& backend();
    static void record(AudioEvent event);
    /// A fresh voice id, unique for the process (ids of a closed backend are never reused).
    static VoiceId nextVoiceId();
    static void clipDestroyed(const AudioClip& clip);
    /// Uses `backend` as the output until the next open or close (tests: probe backends).
    static void install(std::unique_ptr<AudioBackend> backend);
    /// Back to the null backend, and the record emptied (tests).
    static void reset();
};

} // namespace eng
