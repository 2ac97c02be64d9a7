// The synthesized clips themselves: lengths, levels, loop seams and determinism.
#include "content/sound/MusicTracks.h"
#include "content/sound/SoundBank.h"
#include "content/sound/SoundEffects.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <span>
#include <sstream>

namespace {

using content::sound::SoundBank;

// Figures measured over a whole clip, in 16-bit sample units, so the limits in the tests below can
// be compared with 32767 directly.
struct Levels {
    int peak = 0;
    double rms = 0;
    /// Mean absolute difference between neighbouring samples of one side.
    double meanStep = 0;
};

// Gathers peak, power and step size in one pass over interleaved left and right samples. It needs
// more than two samples, because both divisors come from the size and the second one is the size
// minus two.
Levels levels(std::span<const int16_t> s) {
    Levels l;
    double sum = 0, steps = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Widening to int first lets -32768 become 32768, which a 16-bit value can't hold.
        l.peak = std::max(l.peak, std::abs(int(s[i])));
        // The sum is kept in double: one loud square is already about 1.07e9, so a third one would
        // overflow an int.
        sum += double(s[i]) * s[i];
        // Two places back is the same side one frame earlier. The first frame has no predecessor,
        // so it adds no step.
        if (i >= 2) steps += std::abs(int(s[i]) - int(s[i - 2]));
    }
    l.rms = std::sqrt(sum / double(s.size()));
    l.meanStep = steps / double(s.size() - 2);
    return l;
}

// Collects the plain effects first, then the damage sounds. The pointers stay owned by the bank.
std::vector<const eng::AudioClip*> effectClips() {
    std::vector<const eng::AudioClip*> out;
    SoundBank& bank = SoundBank::get();
    for (size_t i = 0; i < bank.seCount(); ++i)
        out.push_back(bank.se(int32_t(i)));
    for (size_t i = 0; i < bank.seDamageCount(); ++i)
        out.push_back(bank.seDamage(int32_t(i)));
    return out;
}

TEST(SoundContentTest, EffectsAreShortStartAndEndInSilenceAndNeverClip) {
    auto clips = effectClips();
    // Seventeen plain effects and four damage sounds.
    ASSERT_EQ(clips.size(), 21u);
    for (const eng::AudioClip* c : clips) {
        SCOPED_TRACE(c->name());
        EXPECT_LT(c->seconds(), 0.5);
        auto s = c->samples();
        // Each frame holds a left and a right sample. The checks on the first and last pair below
        // rest on this layout.
        ASSERT_EQ(s.size(), c->frames() * 2);
        Levels l = levels(s);
        EXPECT_LT(l.peak, 32767) << "clipped";
        EXPECT_GT(l.peak, 16000) << "too quiet";
        EXPECT_GT(l.rms, 300.0) << "almost silent";
        // The two sides are added, so the whole first frame may be off zero by 2 units at most.
        EXPECT_LE(std::abs(int(s[0])) + std::abs(int(s[1])), 2) << "starts with a click";
        EXPECT_LE(std::abs(int(s[s.size() - 1])) + std::abs(int(s[s.size() - 2])), 2)
            << "ends with a click";
    }
}

TEST(SoundContentTest, MusicLoopsJoinWithoutAJumpAtTheSeam) {
    SoundBank& bank = SoundBank::get();
    ASSERT_EQ(bank.bgmCount(), 10u);
    // Ten tracks are made side by side, as the background worker would.
    std::vector<std::future<void>> made;
    // Calling samples() forces the synthesis inside the task. The index is captured by value
    // because the loop moves on while the tasks run.
    for (size_t i = 0; i < bank.bgmCount(); ++i)
        made.push_back(
            std::async(std::launch::async, [&bank, i] { bank.bgm(int32_t(i))->samples(); }));
    // Waits for each track before any is measured, and rethrows here what a task threw.
    for (auto& f : made)
        f.get();
    for (size_t i = 0; i < bank.bgmCount(); ++i) {
        const eng::AudioClip* c = bank.bgm(int32_t(i));
        SCOPED_TRACE(c->name());
        auto s = c->samples();
        EXPECT_GT(c->seconds(), 12.0);
        EXPECT_LT(c->seconds(), 40.0);
        Levels l = levels(s);
        EXPECT_LT(l.peak, 32767) << "clipped";
        EXPECT_GT(l.rms, 2500.0) << "too quiet";
        // Going from the last frame back to the first is a step like any other in the piece.
        for (size_t side = 0; side < 2; ++side) {
            // Side 0 compares s[0] with s[size - 2], side 1 compares s[1] with s[size - 1].
            int seam = std::abs(int(s[side]) - int(s[s.size() - 2 + side]));
            // The limit scales with how lively the piece is: a mean step of 400 allows a seam of
            // 1264. The fixed 64 leaves room in very smooth pieces.
            EXPECT_LT(double(seam), 3.0 * l.meanStep + 64.0) << "side " << side;
        }
    }
}

TEST(SoundContentTest, SynthesisIsDeterministic) {
    const auto& tracks = content::sound::musicTracks();
    // Two separate renders must match sample for sample, so no random or leftover state may enter
    // the synthesis.
    EXPECT_EQ(content::sound::renderSong(tracks[2]), content::sound::renderSong(tracks[2]));
    for (const auto& r : content::sound::effectRecipes())
        EXPECT_EQ(r.make(r.seconds), r.make(r.seconds)) << r.name;
}

TEST(SoundContentTest, SongPatternsFitTheirLoopsAndParseCleanly) {
    eng::Log::clearCapture();
    eng::Log::setEchoEnabled(false);
    for (const auto& song : content::sound::musicTracks()) {
        SCOPED_TRACE(song.name);
        double beats = double(song.bars) * song.beatsPerBar;
        for (size_t p = 0; p < song.parts.size(); ++p) {
            const auto& part = song.parts[p];
            // The pattern repeats a whole number of times in the loop, else the seam is off-beat.
            size_t steps = 0;
            // Drum patterns count one step per character, so "x.q.X.o." has eight. Other parts
            // count words parted by blanks.
            if (part.kind == content::sound::Part::Kind::Drums) {
                for (char ch : part.pattern)
                    steps += (ch != ' ' && ch != '|') ? 1 : 0;
            } else {
                std::string spaced = part.pattern;
                // Bar lines become blanks so that "1|2" reads as two tokens and a lone bar line as
                // none.
                std::replace(spaced.begin(), spaced.end(), '|', ' ');
                std::istringstream in(spaced);
                std::string w;
                while (in >> w)
                    ++steps;
            }
            // With 32 beats and half-beat steps the loop has 64 steps: a pattern of 16 fits four
            // times, one of 12 would leave 4 over.
            double loopSteps = beats / part.stepBeats;
            // Must stop here on zero, since fmod by zero gives NaN.
            ASSERT_GT(steps, 0u) << "part " << p;
            EXPECT_DOUBLE_EQ(std::fmod(loopSteps, double(steps)), 0.0) << "part " << p;
            EXPECT_FALSE(content::sound::partNotes(song, p).empty()) << "part " << p;
        }
    }
    // Parsing reports problems through the log, so one captured entry of whatever level fails the
    // test with its own text.
    for (const auto& e : eng::Log::entries())
        ADD_FAILURE() << e.text;
}

TEST(SoundContentTest, BadTokensAreReportedAndPlayedAsRests) {
    eng::Log::clearCapture();
    eng::Log::setEchoEnabled(false);
    content::sound::Song song;
    song.name = "broken";
    song.bars = 1;
    song.chords = "1 9";
    content::sound::Part melody;
    // Only "1" and "#2'" become notes, hence the two expected below. "8" and "x" are reported.
    melody.pattern = "1 8 #2' - x . . .";
    content::sound::Part drums;
    drums.kind = content::sound::Part::Kind::Drums;
    // "x", "X" and "o" sound, which makes three notes. "q" is reported.
    drums.pattern = "x.q.X.o.";
    song.parts = {melody, drums};
    EXPECT_EQ(content::sound::partNotes(song, 0).size(), 2u);
    EXPECT_EQ(content::sound::partNotes(song, 1).size(), 3u);
    // These checks come after both partNotes calls, because reading the parts is what fills the
    // log.
    EXPECT_TRUE(eng::Log::containsFragment("song 'broken': chord '9' is not a chord"));
    EXPECT_TRUE(eng::Log::containsFragment("token '8' is not a degree"));
    EXPECT_TRUE(eng::Log::containsFragment("token 'x' is not a degree"));
    EXPECT_TRUE(eng::Log::containsFragment("token 'q' is not a drum step"));
}

} // namespace
