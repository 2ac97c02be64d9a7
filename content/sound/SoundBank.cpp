#include "content/sound/SoundBank.h"
#include "content/Registry.h"

#include "content/Tuning.h"
#include "content/sound/MusicTracks.h"
#include "content/sound/SoundEffects.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/sound/BGMAudioManagerScript.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GlobalController.h"

#include <atomic>
#include <thread>

namespace content::sound {

struct SoundBank::Worker {
    std::atomic<bool> stop{false};
    std::thread thread;
};

SoundBank& SoundBank::get() {
    static SoundBank bank;
    return bank;
}

SoundBank::SoundBank() {
    // The song and effect lists are built here, before the bank, so they outlive it.
    for (const Song& song : musicTracks()) {
        const Song* s = &song;
        music_.push_back(std::make_unique<eng::AudioClip>(song.name, songFrames(song),
                                                          [s] { return renderSong(*s); }));
    }
    auto addEffects = [](const std::vector<EffectRecipe>& recipes, auto& into) {
        for (const EffectRecipe& r : recipes) {
            const EffectRecipe* rp = &r;
            into.push_back(std::make_unique<eng::AudioClip>(
                r.name, effectFrames(r.seconds), [rp] { return rp->make(rp->seconds); }));
        }
    };
    addEffects(effectRecipes(), effects_);
    addEffects(damageRecipes(), damage_);
}

SoundBank::~SoundBank() {
    stopWarmUp();
}

namespace {
const eng::AudioClip* at(const std::vector<std::unique_ptr<eng::AudioClip>>& list, int32_t i) {
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
}
} // namespace

const eng::AudioClip* SoundBank::bgm(int32_t type) const {
    return at(music_, type);
}
const eng::AudioClip* SoundBank::se(int32_t type) const {
    return at(effects_, type);
}
const eng::AudioClip* SoundBank::seDamage(int32_t type) const {
    return at(damage_, type);
}

void SoundBank::warmUpIfAudible() {
    if (worker_ || eng::Audio::silent()) return;
    std::vector<const eng::AudioClip*> order;
    // What the first seconds of play need comes first: the home screen's music and the effects.
    order.push_back(bgm(BGMAudioManagerScript::CHARACTER_SELECT));
    for (auto& c : effects_)
        order.push_back(c.get());
    for (auto& c : damage_)
        order.push_back(c.get());
    // Then one track ahead: the map the last run was on (the first map for a new player). Every
    // other track is made when it first plays; holding all of them would take 38 MB of PCM.
    if (const eng::AudioClip* next = bgm(int32_t(GlobalController::nowstage)))
        if (next != order.front()) order.push_back(next);
    // The worker only calls AudioClip::samples(), which is safe across threads. It never logs:
    // the shipped songs parse cleanly and every clip is made at its declared length (both are
    // tested), which are the only two things synthesis reports.
    worker_ = std::make_unique<Worker>();
    Worker* w = worker_.get();
    w->thread = std::thread([w, order] {
        for (const eng::AudioClip* clip : order) {
            if (w->stop.load()) return;
            clip->samples();
        }
    });
}

void SoundBank::stopWarmUp() {
    if (!worker_) return;
    worker_->stop.store(true);
    if (worker_->thread.joinable()) worker_->thread.join();
}

void fillTables(BGMAudioManagerScript& player) {
    SoundBank& bank = SoundBank::get();
    player.bgm.clear();
    for (int32_t i = 0; i < BGMAudioManagerScript::BGM_TYPE_COUNT; ++i)
        player.bgm.push_back(bank.bgm(i));
    bank.warmUpIfAudible();
}

void fillTables(SEAudioManagerScript& player) {
    SoundBank& bank = SoundBank::get();
    player.se.clear();
    for (int32_t i = 0; i < SEAudioManagerScript::SE_TYPE_COUNT; ++i)
        player.se.push_back(bank.se(i));
    player.se_damage.clear();
    for (int32_t i = 0; i < SEAudioManagerScript::SE_DAMAGE_TYPE_COUNT; ++i)
        player.se_damage.push_back(bank.seDamage(i));
    bank.warmUpIfAudible();
}

void addAudioManagers(eng::Scene& scene) {
    eng::GameObject* music = scene.createObject(object::BGMAudioManager);
    auto* musicSource = music->addComponent<eng::AudioSource>();
    musicSource->setLoop(true);
    musicSource->setMixGain(tuning::kMusicMixGain);
    fillTables(*music->addComponent<BGMAudioManagerScript>());

    eng::GameObject* effects = scene.createObject(object::SEAudioManager);
    effects->addComponent<eng::AudioSource>()->setMixGain(tuning::kEffectsMixGain);
    fillTables(*effects->addComponent<SEAudioManagerScript>());
}

} // namespace content::sound
