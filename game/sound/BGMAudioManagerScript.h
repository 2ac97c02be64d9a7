// The music player of a scene (object "BGMAudioManager"): one looping track at a time, on the
// object's own audio source. Its volume is the game-state music volume, so a change here is
// what the next scene's player starts with.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

class BGMAudioManagerScript : public eng::Behaviour {
public:
    /// Indexes of `bgm`. 0-7 equal the map numbers, so a map plays bgm[nowstage].
    enum BGM_TYPE : int32_t {
        STAGE_MEADOW = 0,
        STAGE_SWAMP = 1,
        STAGE_CAVE = 2,
        STAGE_DESERT = 3,
        STAGE_SNOW = 4,
        STAGE_VOLCANO = 5,
        STAGE_FOREST = 6,
        STAGE_CATSLE = 7,
        CHARACTER_SELECT = 8,
        CREDIT = 9,
    };
    static constexpr int32_t BGM_TYPE_COUNT = 10;

    /// The object's own audio source, found at creation.
    eng::Ref<eng::AudioSource> audiosource;
    /// Music tracks by BGM_TYPE; set in the scene.
    std::vector<const eng::AudioClip*> bgm;

    /// Finds the audio source and takes the stored music volume.
    void awake() override;

    /// Stops whatever plays and loops `bgm` from its beginning (also when it is the same track).
    void playBGM(const eng::AudioClip* bgm);
    void stopBGM();
    /// Stores `volume` as the game's music volume and applies it to the source.
    void setVolome(float volume);
    /// The source's current volume.
    float getVolume();

    const char* typeName() const override { return "BGMAudioManagerScript"; }

private:
    /// The source, or nullptr after logging once that there is none.
    eng::AudioSource* source();
    bool reportedMissing_ = false;
};
