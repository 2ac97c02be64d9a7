// The mix a speaker gets, rendered offline with the device's own arithmetic (eng::OfflineMixer):
// a run on the first map at the default settings, the home screen's music, and a pile of the
// loudest effects at once. Levels in dBFS of the 16-bit output.
#include "content/Module.h"
#include "content/Registry.h"
#include "content/autoplay/Autopilot.h"
#include "content/sound/SoundBank.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MasterBus.h"
#include "engine/audio/OfflineMixer.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/sound/BGMAudioManagerScript.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GlobalController.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using GC = GlobalController;
using content::sound::SoundBank;

constexpr int kFrameRate = 60;
// Integer division, so event times are exact only when the sample rate is a multiple of 60; a rate
// of 48000 would give 800 sample frames per game frame.
constexpr int64_t kSamplesPerFrame = eng::AudioClip::kSampleRate / kFrameRate;

// The floor of 1e-9 keeps the logarithm away from zero, so digital silence reads as -180 dBFS and
// not as minus infinity.
double dbfs(double linear) {
    return 20.0 * std::log10(std::max(linear, 1e-9));
}

struct Levels {
    double rms = -200, peak = -200;
};

/// RMS and peak of interleaved samples from frame `from` to frame `to`.
Levels levels(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    // The samples are interleaved stereo, hence two per frame; the default SIZE_MAX is cut down to
    // the end of the buffer here.
    to = std::min(to, s.size() / 2);
    double sum = 0;
    int peak = 0;
    for (size_t i = from * 2; i < to * 2; ++i) {
        sum += double(s[i]) * double(s[i]);
        // Widening to int before abs matters for -32768, whose magnitude does not fit in 16 bits.
        peak = std::max(peak, std::abs(int(s[i])));
    }
    // An empty or reversed range would divide by zero or wrap the unsigned difference; with n at 1
    // and a sum of 0 it reads as silence.
    size_t n = to > from ? (to - from) * 2 : 1;
    // Full scale is 32768, so a peak of 16384 comes out at about -6 dBFS.
    return {dbfs(std::sqrt(sum / double(n)) / 32768.0), dbfs(peak / 32768.0)};
}

/// Every clip of the game by name.
const eng::AudioClip* clipNamed(const std::string& name) {
    // The banks are searched in the order music, effects, damage effects, and the first match
    // wins; an unknown name gives null, which voicesOf reports as a failure and skips.
    SoundBank& bank = SoundBank::get();
    for (size_t i = 0; i < bank.bgmCount(); ++i)
        if (bank.bgm(int32_t(i))->name() == name) return bank.bgm(int32_t(i));
    for (size_t i = 0; i < bank.seCount(); ++i)
        if (bank.se(int32_t(i))->name() == name) return bank.se(int32_t(i));
    for (size_t i = 0; i < bank.seDamageCount(); ++i)
        if (bank.seDamage(int32_t(i))->name() == name) return bank.seDamage(int32_t(i));
    return nullptr;
}

/// The voices of the play record, frame by frame as the game played them. `only` keeps the
/// voices of sources of that object name (empty: all).
std::vector<eng::MixVoice> voicesOf(const std::vector<eng::AudioEvent>& events,
                                    const std::string& only = {}) {
    // Events must come in time order, because a voice's end is filled in only when a later event
    // of the same source closes it. The two maps hold indices into this vector and not pointers,
    // since it grows as voices are added.
    std::vector<eng::MixVoice> voices;
    std::map<uint64_t, std::vector<size_t>> bySource; // sounding voices of each source
    std::map<uint64_t, size_t> clipVoice;             // a source's own clip
    for (const eng::AudioEvent& e : events) {
        int64_t at = e.frame * kSamplesPerFrame;
        // A voice starts with stop at -1 and keeps the first end it is given. If a source plays
        // one clip at frame 0, another at frame 60 and stops at frame 120, the first still ends at
        // 60, though its index is still listed in bySource.
        auto silence = [&](size_t i) {
            if (voices[i].stop < 0) voices[i].stop = at;
        };
        // A stop closes everything the source has sounding, one-shots included.
        if (e.type == eng::AudioEvent::Type::Stop) {
            for (size_t i : bySource[e.sourceId])
                silence(i);
            bySource[e.sourceId].clear();
            clipVoice.erase(e.sourceId);
        }
        if (e.type != eng::AudioEvent::Type::Play) continue;
        if (!only.empty() && e.source != only) continue;
        const eng::AudioClip* clip = clipNamed(e.clip);
        EXPECT_NE(clip, nullptr) << e.clip;
        if (!clip) continue;
        // A new clip on a source cuts off only that source's previous clip; one-shots overlap
        // freely and end neither it nor each other.
        if (e.kind != eng::PlayKind::OneShot) {
            if (auto it = clipVoice.find(e.sourceId); it != clipVoice.end()) silence(it->second);
            clipVoice[e.sourceId] = voices.size();
        }
        bySource[e.sourceId].push_back(voices.size());
        voices.push_back({clip, at, -1, e.volume * e.gain, e.kind == eng::PlayKind::Loop});
    }
    return voices;
}

class SoundMix : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::registerLayers();
        content::registerAllModules();
        GC::Initialize(); // the default volumes
    }
    void TearDown() override {
        // Switched off here and not at the end of the test, so that a failed ASSERT cannot leave
        // autoplay on for the next test.
        content::autoplay::enable(false);
        EngineFixture::TearDown();
    }
};

TEST_F(SoundMix, ARunAtTheDefaultSettingsSitsAroundMinus18DbfsWithItsEffectsAboveTheMusic) {
    content::autoplay::enable(true);
    content::autoplay::prepareRun();
    eng::SceneManager::loadNow("MainGame");
    // Cleared after the load, so the record holds only what is played during the frames that
    // follow.
    eng::Audio::clearPlayed();
    constexpr int kSeconds = 40;
    frames(kSeconds * kFrameRate);
    const auto& record = eng::Audio::played();
    ASSERT_FALSE(record.empty());
    size_t total = size_t(eng::Time::frameCount() + 1) * kSamplesPerFrame;
    int64_t first = record.front().frame;
    std::vector<eng::AudioEvent> events(record.begin(), record.end());
    // Counting from the first event puts it at sample 0; otherwise leading silence would lower the
    // RMS and push later sounds past the end of the render.
    for (auto& e : events)
        e.frame -= first;

    std::vector<eng::MixVoice> all = voicesOf(events);
    std::vector<eng::MixVoice> music = voicesOf(events, "BGMAudioManager");
    std::vector<eng::MixVoice> effects = voicesOf(events, "SEAudioManager");
    ASSERT_GE(music.size(), 1u) << "the map track";
    ASSERT_GT(effects.size(), 20u) << "landings, swings and knock-outs";
    total = std::min<size_t>(total, size_t(kSeconds) * eng::AudioClip::kSampleRate);

    Levels mix = levels(eng::OfflineMixer::render(all, total));
    Levels musicOnly = levels(eng::OfflineMixer::render(music, total));
    std::printf("run mix: %.1f dBFS RMS, peak %.1f dBFS; music alone %.1f RMS\n", mix.rms, mix.peak,
                musicOnly.rms);
    EXPECT_NEAR(mix.rms, -18.0, 2.5);
    EXPECT_LT(mix.peak, -1.0 + 0.05);

    // Each effect, alone, at its loudest 50 ms against the music's RMS.
    std::vector<double> above;
    for (const eng::MixVoice& v : effects) {
        std::vector<int16_t> one =
            eng::OfflineMixer::render({{v.clip, 0, -1, v.gain}}, v.clip->frames());
        double loudest = -200;
        const size_t window = eng::AudioClip::kSampleRate / 20;
        // Windows of 50 ms advance by 25 ms, so a burst across one window's edge falls inside the
        // next. A clip shorter than one window keeps the -200 and sorts to the bottom.
        for (size_t f = 0; f + window <= v.clip->frames(); f += window / 2)
            loudest = std::max(loudest, levels(one, f, f + window).rms);
        above.push_back(loudest - musicOnly.rms);
    }
    std::sort(above.begin(), above.end());
    // Takes the upper of the two middle values for an even count; the earlier check for more than
    // 20 effects keeps the index valid.
    double median = above[above.size() / 2];
    std::printf("effects above the music: median %.1f dB, least %.1f dB\n", median, above.front());
    EXPECT_GT(median, 3.0) << "effects stand out of the music";
}

TEST_F(SoundMix, TheHomeScreensMusicPlaysAtTheRunsLevel) {
    SoundBank& bank = SoundBank::get();
    const eng::AudioClip* home = bank.bgm(BGMAudioManagerScript::CHARACTER_SELECT);
    ASSERT_NE(home, nullptr);
    // As the home screen's player sets it up: the stored volume, the shipped mix gain.
    eng::Scene& scene =
        openScene("SoundMixHome", [](eng::Scene& s) { content::sound::addAudioManagers(s); });
    auto* source = scene.find("BGMAudioManager")->getComponent<eng::AudioSource>();
    float gain = GC::bgmvolume * source->mixGain();
    // At most 20 seconds are measured, or the whole track if it is shorter.
    size_t frames = std::min<size_t>(home->frames(), 20 * eng::AudioClip::kSampleRate);
    Levels l = levels(eng::OfflineMixer::render({{home, 0, -1, gain, true}}, frames));
    std::printf("home music: %.1f dBFS RMS, peak %.1f dBFS\n", l.rms, l.peak);
    EXPECT_NEAR(l.rms, -19.0, 3.0);
    EXPECT_LT(l.peak, -1.0 + 0.05);
}

TEST_F(SoundMix, ManyEffectsAtOnceNeverClip) {
    SoundBank& bank = SoundBank::get();
    eng::Scene& scene =
        openScene("SoundMixPile", [](eng::Scene& s) { content::sound::addAudioManagers(s); });
    // Only the mix gains are read from these sources; the stored volumes are left out, which is
    // what makes every voice full volume.
    auto* fx = scene.find("SEAudioManager")->getComponent<eng::AudioSource>();
    auto* bgm = scene.find("BGMAudioManager")->getComponent<eng::AudioSource>();
    // The music at full volume and twenty effects at full volume in the same frame.
    std::vector<eng::MixVoice> voices{{bank.bgm(0), 0, -1, bgm->mixGain(), true}};
    const int32_t loud[] = {SEAudioManagerScript::MAGICAL_START, SEAudioManagerScript::FIRE,
                            SEAudioManagerScript::LAZER, SEAudioManagerScript::MACHINEGUN};
    // Each of the four clips is added five times at sample 0, so the copies line up exactly and
    // sum to five times the amplitude, about 14 dB more, before any limiting.
    for (int i = 0; i < 20; ++i)
        voices.push_back({bank.se(loud[i % 4]), 0, -1, fx->mixGain()});
    voices.push_back({bank.seDamage(SEAudioManagerScript::DAMAGE4), 0, -1, fx->mixGain()});
    std::vector<int16_t> out = eng::OfflineMixer::render(voices, eng::AudioClip::kSampleRate);
    Levels l = levels(out);
    EXPECT_LT(l.peak, -1.0 + 0.05) << "the limiter holds the ceiling";
    EXPECT_GT(l.rms, -12.0) << "and the pile is loud, not muted";
}

} // namespace
