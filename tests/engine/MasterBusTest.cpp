// The mix's last stage: voices summed with headroom, brought back up and held under -1 dBFS by
// the limiter; the same arithmetic offline and on the device (through SDL's disk driver, which
// writes what a speaker would get to a file).
#include "engine/audio/MasterBus.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OfflineMixer.h"
#include "engine/core/Scene.h"
#include "support/AudioProbe.h"
#include "support/TempDataDir.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using eng::Audio;
using eng::AudioSource;
using eng::MasterBus;

constexpr int kRate = eng::AudioClip::kSampleRate;
const int kCeiling = int(MasterBus::kCeiling * 32767.0f) + 1; // one step of rounding

/// A full-scale square wave (the loudest a clip can be), `seconds` long.
std::unique_ptr<eng::AudioClip> squareClip(const std::string& name, double seconds, int hz) {
    size_t frames = size_t(seconds * kRate);
    std::vector<int16_t> s(frames * 2);
    for (size_t f = 0; f < frames; ++f)
        s[f * 2] = s[f * 2 + 1] = (f * size_t(hz) * 2 / kRate) % 2 ? 32767 : -32767;
    return std::make_unique<eng::AudioClip>(name, std::move(s));
}

int peakOf(const std::vector<int16_t>& s, size_t from = 0) {
    int p = 0;
    for (size_t i = from; i < s.size(); ++i)
        p = std::max(p, std::abs(int(s[i])));
    return p;
}

TEST(MasterBus, QuietSumsPassAsTheyWereAndLoudOnesAreHeldAtTheCeiling) {
    struct Case {
        float voiceLevel; // of full scale, before the headroom
        int voices;
        float expectPeak; // of full scale, after the bus
    } cases[] = {
        {0.5f, 1, 0.5f},                // under the ceiling: untouched
        {0.8f, 1, 0.8f},                // still under it
        {1.0f, 1, MasterBus::kCeiling}, // a full-scale voice: limited
        {1.0f, 3, MasterBus::kCeiling}, // three at once: three times over, still limited
    };
    auto clip = squareClip("sq", 0.5, 220);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.voiceLevel << " x" << c.voices);
        std::vector<eng::MixVoice> voices(size_t(c.voices), {clip.get(), 0, -1, c.voiceLevel});
        std::vector<int16_t> out = eng::OfflineMixer::render(voices, size_t(kRate / 2));
        // Past the first half period the limiter has settled on the level.
        int peak = peakOf(out, 2 * 200);
        EXPECT_NEAR(peak / 32767.0, c.expectPeak, 0.02);
        EXPECT_LE(peakOf(out), kCeiling) << "no sample over the ceiling, not even the first";
    }
}

TEST(MasterBus, TheLimiterLetsGoAfterAPeak) {
    MasterBus bus(kRate);
    std::vector<int16_t> loud(2000, 32767), quiet(size_t(kRate) * 2, 2000);
    bus.process(loud.data(), loud.size() / 2);
    EXPECT_LT(bus.limiterGain(), 0.25f) << "a sum four times the ceiling is turned down";
    bus.process(quiet.data(), quiet.size() / 2);
    EXPECT_GT(bus.limiterGain(), 0.99f) << "and comes back within a second";
    EXPECT_NEAR(quiet.back(), 2000 * 4, 40) << "quiet sums come back up by the headroom";
}

class MasterBusDevice : public test::AudioFixture {};

TEST_F(MasterBusDevice, TheDeviceMixesWithHeadroomAndTheLimiterHoldsItsOutputUnderTheCeiling) {
    testsupport::TempDataDir dir;
    std::string file = dir.file("speaker.raw");
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Audio::open(eng::AudioOutput::Device);
    if (before)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    if (std::string(Audio::backendName()) != "sdl") GTEST_SKIP() << "no disk audio driver";

    auto clip = squareClip("sq", 1.0, 330);
    AudioSource* s = openScene("DeviceMix").createObject("Fx")->addComponent<AudioSource>();
    s->setMixGain(MasterBus::kMaxVoiceGain);
    for (int i = 0; i < 6; ++i)
        s->playOneShot(clip.get()); // six full-scale voices at the loudest gain at once
    // The driver writes in real time; wait for half a second of output, however slow.
    const auto half = std::uintmax_t(kRate / 2 * 4);
    for (int i = 0; i < 500; ++i) {
        std::error_code ec;
        if (std::filesystem::file_size(file, ec) >= half && !ec) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Audio::close();

    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> samples(std::filesystem::file_size(file) / sizeof(int16_t));
    ASSERT_FALSE(samples.empty());
    in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
    int peak = peakOf(samples);
    EXPECT_LE(peak, kCeiling) << "six full-scale voices never clip the output";
    EXPECT_GT(peak, int(0.8f * 32767)) << "and play loud (the limiter, not silence)";
}

} // namespace
