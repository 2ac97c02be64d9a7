// A sound emitter on an object: one clip of its own (music, usually looping) and any number of
// one-shots on top of each other (effects). Its volume applies to everything it plays, also to
// sounds already playing when it changes. Whatever it plays ends with it: when its object is
// destroyed (so a scene change ends the old scene's sounds) or the source is removed.
//
// Sound is not game time: pausing (time scale 0) does not pause what plays.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    /// The source's own clip, played by play(). Changing it does not stop what plays.
    const AudioClip* clip() const { return clip_; }
    void setClip(const AudioClip* clip) { clip_ = clip; }
    /// Whether play() loops the clip; takes effect at the next play().
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    /// 0..1 (values outside are clamped, NaN counts as 0); applied at once to every sound of
    /// this source.
    float volume() const { return volume_; }
    void setVolume(float volume);

    /// The mix's gain for everything this source plays, on top of its volume (1 by default; a
    /// voice's volume times this gain is held at MasterBus::kMaxVoiceGain): where a game masters
    /// its music and effects against each other. The volume stays the player's 0..1 setting.
    float mixGain() const { return mixGain_; }
    void setMixGain(float gain);

    /// Starts the clip from its beginning, ending the clip's previous play. One-shots go on.
    /// Without a clip it logs a warning and plays nothing.
    void play();
    /// Stops the clip and silences every one-shot this source is playing.
    void stop();
    /// True while the clip plays (one-shots do not count).
    bool isPlaying() const;

    /// Plays `clip` once on top of whatever this source is playing, at the source's volume
    /// times `volumeScale`. A null clip logs a warning and plays nothing.
    void playOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    /// One-shots of this source that still sound.
    size_t playingOneShots() const;

    /// Process-unique id, as in the audio record.
    uint64_t id() const { return id_; }

    void onDestroy() override;
    const char* typeName() const override { return "AudioSource"; }

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    /// Silences everything; records a stop when asked to, or when something was sounding.
    void silence(bool recordAlways);
    void pruneOneShots() const;
    void recordEvent(AudioEvent::Type type, const AudioClip* clip, PlayKind kind,
                     float volume) const;

    /// The gain a voice of volume `volume` gets from the backend.
    float voiceGain(float volume) const;

    const AudioClip* clip_ = nullptr;
    bool loop_ = false;
    float volume_ = 1.0f;
    float mixGain_ = 1.0f;
    VoiceId clipVoice_ = 0;
    mutable std::vector<OneShot> oneShots_;
    uint64_t id_;
};

} // namespace eng
