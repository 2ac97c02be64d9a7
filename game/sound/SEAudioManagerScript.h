// The effect player of a scene (object "SEAudioManager"): one-shot effects on top of each other,
// on the object's own audio source. Its volume is the game-state effect volume.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

class SEAudioManagerScript : public eng::Behaviour {
public:
    /// Indexes of `se`.
    enum SE_TYPE : int32_t {
        ATTACK_SWING = 0,
        JUMP = 1,
        LANDING = 2,
        PISTOL1 = 3,
        PISTOL2 = 4,
        CARTRIDGE = 5,
        SYURIKEN = 6,
        FIRE = 7,
        MACHINEGUN = 8,
        PREPARE_PISTOL = 9,
        MAGICAL_START = 10,
        MAGICAL_END = 11,
        STAR_KIRARI = 12,
        SHAIN = 13,
        SWORD_SWING1 = 14,
        GUITER = 15,
        LAZER = 16,
    };
    static constexpr int32_t SE_TYPE_COUNT = 17;

    /// Indexes of `se_damage`.
    enum SE_DAMAGE_TYPE : int32_t {
        DAMAGE1 = 0,
        DAMAGE2 = 1,
        DAMAGE3 = 2,
        DAMAGE4 = 3,
    };
    static constexpr int32_t SE_DAMAGE_TYPE_COUNT = 4;

    /// The object's own audio source, found at creation.
    eng::Ref<eng::AudioSource> audiosource;
    /// Effects by SE_TYPE and hit sounds by SE_DAMAGE_TYPE; set in the scene.
    std::vector<const eng::AudioClip*> se;
    std::vector<const eng::AudioClip*> se_damage;

    /// Finds the audio source and takes the stored effect volume.
    void awake() override;

    /// Plays `se` once, on top of anything already sounding, at the source's volume.
    void playSE(const eng::AudioClip* se);
    /// Silences every effect this player is sounding.
    void stopSE();
    /// Stores `volume` as the game's effect volume and applies it to the source.
    void setVolome(float volume);
    /// The source's current volume.
    float getVolume();

    const char* typeName() const override { return "SEAudioManagerScript"; }

private:
    eng::AudioSource* source();
    bool reportedMissing_ = false;
};
