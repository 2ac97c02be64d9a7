/*
 * Checks the synth by comparing renders with each other rather than with stored samples. Notes go
 * into a StereoBuffer, echo is laid over them, and toPcm() turns the sum into 16-bit samples.
 * Wrapping buffers are compared with longer straight ones whose overrun is folded back by hand.
 * The last test covers AudioClip, whose generator must run once even when two threads ask for
 * samples together.
 */
#include "engine/audio/Synth.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

using namespace eng::synth;

Tone pluckyPulse() {
    Tone t;
    t.wave = Wave::Pulse;
    t.duty = 0.25f;
    t.env = {0.003f, 0.05f, 0.5f, 0.04f};
    t.gain = 0.5f;
    t.pan = 0.3f;
    t.vibratoDepth = 0.3f;
    t.vibratoDelay = 0.01f;
    return t;
}

TEST(SynthTest, SameInputsGiveTheSameSamplesAndNoiseFollowsItsSeed) {
    Tone noise;
    noise.wave = Wave::Noise;
    noise.env = {0.001f, 0.05f, 0.0f, 0.02f};
    auto render = [&](const Tone& t, uint32_t seed) {
        // Each call starts from an empty buffer, so two results can differ only through the tone
        // or the seed.
        StereoBuffer b(8000, false);
        b.addNote(t, {0.01, 0.08, 64.0f, 1.0f}, seed);
        return b.toPcm();
    };
    EXPECT_EQ(render(pluckyPulse(), 1), render(pluckyPulse(), 1));
    EXPECT_EQ(render(noise, 5), render(noise, 5));
    EXPECT_NE(render(noise, 5), render(noise, 6));
}

TEST(SynthTest, WhatRunsPastTheEndOfAWrappingBufferContinuesAtItsStart) {
    const size_t n = 4410;
    StereoBuffer wrapped(n, true), straight(2 * n, false);
    Note note{0.08, 0.05, 69.0f, 1.0f}; // starts 882 frames before the end, lasts ~4000 frames
    wrapped.addNote(pluckyPulse(), note, 3);
    straight.addNote(pluckyPulse(), note, 3);
    // The straight buffer is two lengths long and holds the whole note, so adding its second half
    // onto its first gives what wrapping must produce.
    for (size_t i = 0; i < n; i += 7) {
        ASSERT_NEAR(wrapped.left()[i], straight.left()[i] + straight.left()[i + n], 1e-6f) << i;
        ASSERT_NEAR(wrapped.right()[i], straight.right()[i] + straight.right()[i + n], 1e-6f) << i;
    }
    // Frame 100 after the wrap is 982 frames into the note. Without this check the loop would also
    // pass if both buffers were silent.
    EXPECT_GT(std::fabs(wrapped.left()[100]), 0.0f) << "the tail reached the start";
}

TEST(SynthTest, EchoOnAWrappingBufferIsPeriodic) {
    // One period with a wrapping echo equals the middle of many tiled periods echoed plainly.
    const size_t n = 6000;
    // A quarter of the loop. The note at frame 4000 is echoed from 5500 and is still sounding at
    // 6000, so the echo has to cross the seam.
    const float delay = 1500.0f / kRate;
    StereoBuffer loop(n, true), tiled(5 * n, false);
    for (int k = 0; k < 5; ++k)
        tiled.addNote(pluckyPulse(), {double(k * n + 4000) / kRate, 0.02, 72.0f, 1.0f}, 1);
    loop.addNote(pluckyPulse(), {4000.0 / kRate, 0.02, 72.0f, 1.0f}, 1);
    loop.addEcho(delay, 0.5f, 0.4f, true);
    tiled.addEcho(delay, 0.5f, 0.4f, true);
    // The fifth period is compared because echoes of earlier ones run into it, as they do in a
    // loop. The first period has nothing before it.
    for (size_t i = 0; i < n; i += 5) {
        ASSERT_NEAR(loop.left()[i], tiled.left()[4 * n + i], 2e-3f) << i;
        ASSERT_NEAR(loop.right()[i], tiled.right()[4 * n + i], 2e-3f) << i;
    }
}

TEST(SynthTest, PcmBendsPeaksInsteadOfClipping) {
    const float in[] = {0.5f, 0.9f, 1.0f, 1.1f, 8.0f};
    StereoBuffer b(5, false);
    for (size_t i = 0; i < 5; ++i)
        b.add(i, in[i], -in[i]);
    // The result interleaves left and right: input i lands in pcm[2 * i] and, negated, in pcm[2 *
    // i + 1].
    auto pcm = b.toPcm(0.85f);
    EXPECT_EQ(pcm[0], 16384) << "below the knee: untouched";
    EXPECT_EQ(pcm[1], -16384);
    // Above the knee louder stays louder, and nothing wraps round or passes full scale.
    EXPECT_LT(pcm[2], pcm[4]);
    EXPECT_LT(pcm[4], pcm[6]);
    // Equality is allowed here, since 1.1 and 8.0 may both round to the top value.
    EXPECT_LE(pcm[6], pcm[8]);
    EXPECT_LE(pcm[8], 32767);
    EXPECT_GE(pcm[9], -32767);
    EXPECT_GT(pcm[6], 30000);
}

TEST(SynthTest, PluckSoundsAtItsPitchAndDiesAway) {
    auto s = pluck(220.0f, 0.5f, 0.5f, 9);
    ASSERT_EQ(s.size(), size_t(0.5f * kRate));
    auto energy = [&](size_t from, size_t len) {
        double e = 0;
        for (size_t i = from; i < from + len; ++i)
            e += double(s[i]) * s[i];
        return e;
    };
    EXPECT_GT(energy(0, 2000), 4.0 * energy(s.size() - 2000, 2000));
    // The string repeats itself each period: strong correlation at one period's lag.
    const size_t period = size_t(std::round(kRate / 220.0f));
    double c = 0, a = 0;
    // Starts about ten periods in, past the attack. The period is 44100 / 220, rounded to 200
    // samples, and c / a would be 1 for an exact repeat.
    for (size_t i = 2000; i < 6000; ++i) {
        c += double(s[i]) * s[i + period];
        a += double(s[i]) * s[i];
    }
    EXPECT_GT(c / a, 0.9);
}

TEST(AudioClipTest, GeneratorRunsOnceOnFirstUseAndIsFittedToTheLength) {
    std::atomic<int> calls{0};
    eng::AudioClip clip("made", 100, [&] {
        ++calls;
        // Keeps the generator busy long enough for the two threads' calls to overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return std::vector<int16_t>(150, 7); // 75 frames: too short
    });
    EXPECT_FALSE(clip.isReady());
    EXPECT_DOUBLE_EQ(clip.seconds(), 100.0 / 44100.0);
    std::thread other([&] { clip.samples(); });
    auto s = clip.samples();
    other.join();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_TRUE(clip.isReady());
    // 100 stereo frames are 200 samples: the 150 generated ones, then zeros.
    ASSERT_EQ(s.size(), 200u);
    EXPECT_EQ(s[149], 7);
    EXPECT_EQ(s[150], 0);
    EXPECT_TRUE(eng::Log::containsFragment("clip 'made' was made with 75 frames instead of 100"));

    // Three samples make one whole stereo frame; the odd one does not count.
    eng::AudioClip odd("odd", std::vector<int16_t>{1, 2, 3});
    EXPECT_EQ(odd.frames(), 1u);
    EXPECT_NE(odd.id(), clip.id());
}

} // namespace
