// Every clip of the game, made by the game itself: the ten music loops, the seventeen effects and
// the four hit sounds, and the one call that gives a scene its two sound players.
//
// Clips are made on first use. When sound reaches a speaker, a background worker makes them ahead
// of time (effects and the home music first), so nothing waits on a synthesizer during play; a
// clip needed before the worker got to it is made at once by whoever asks. Silent runs (headless,
// tests, no sound card) never make a sample.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {
class AudioClip;
class Scene;
} // namespace eng

class BGMAudioManagerScript;
class SEAudioManagerScript;

namespace content::sound {

class SoundBank {
public:
    /// The bank (built on first use; clip lengths are known, no samples made yet).
    static SoundBank& get();
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    /// Music by BGM_TYPE, effects by SE_TYPE, hit sounds by SE_DAMAGE_TYPE; nullptr out of range.
    const eng::AudioClip* bgm(int32_t type) const;
    const eng::AudioClip* se(int32_t type) const;
    const eng::AudioClip* seDamage(int32_t type) const;
    size_t bgmCount() const { return music_.size(); }
    size_t seCount() const { return effects_.size(); }
    size_t seDamageCount() const { return damage_.size(); }

    /// Starts the background worker if sound is audible and it has not started yet.
    void warmUpIfAudible();
    /// Stops the worker after the clip it is making (before exit).
    void stopWarmUp();

private:
    SoundBank();
    struct Worker;
    std::vector<std::unique_ptr<eng::AudioClip>> music_, effects_, damage_;
    std::unique_ptr<Worker> worker_;
};

/// Fills the player's `bgm` table, one clip per BGM_TYPE in order.
void fillTables(BGMAudioManagerScript& player);
/// Fills the player's `se` and `se_damage` tables, one clip per enumeration value in order.
void fillTables(SEAudioManagerScript& player);
/// Creates the scene's sound players: the objects "BGMAudioManager" and "SEAudioManager", each
/// with its audio source, its player and its filled tables.
void addAudioManagers(eng::Scene& scene);

} // namespace content::sound
