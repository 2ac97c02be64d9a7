// Effects are built from a few gestures: struck tones (addNote), noise swept through a filter
// (whooshes, blasts, hisses), decaying sine partials (metal, bells) and plucked strings. Each
// starts and ends at silence, so none clicks however it is cut into the mix.
#include "content/sound/SoundEffects.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace content::sound {

namespace {

using eng::synth::kPi;
using eng::synth::kRate;
using eng::synth::Svf;
using eng::synth::Tone;
using eng::synth::Wave;
using eng::synth::WhiteNoise;

enum class Pass { Low, Band, High };

// Every effect rises from zero and fades back to zero over these lengths: a clip that starts or
// ends on a non-zero sample clicks.
constexpr double kHeadFade = 0.0015;
constexpr double kTailFade = 0.006;

// Builds one effect: the constructor makes the buffer, each gesture adds its sound to what is
// there, and finish turns the sum into PCM. As finish sets the final peak, gains inside an effect
// only balance its gestures against one another.
class Fx {
public:
    explicit Fx(double seconds) : buf_(effectFrames(seconds), false) {}

    /// A struck or held tone.
    void tone(const Tone& t, double start, double length, float midi, float velocity = 1.0f,
              uint32_t seed = 1) {
        buf_.addNote(t, {start, length, midi, velocity}, seed);
    }

    /// White noise through a resonant filter whose cutoff follows `hz(u)` and whose level
    /// follows `amp(u)`, u running 0..1 over the gesture; `pan(u)` moves it across.
    template <class Hz, class Amp, class PanFn>
    void noise(double start, double length, Pass pass, float resonance, Hz hz, Amp amp, PanFn pan,
               uint32_t seed) {
        WhiteNoise wn(seed);
        Svf f;
        const auto first = size_t(start * kRate);
        const auto count = size_t(length * kRate);
        for (size_t i = 0; i < count; ++i) {
            float u = float(i) / float(count);
            // The cutoff is worked out once in 16 samples to save work, while level and pan follow
            // every sample. Sample 0 is included, so the filter is set before its first use.
            if ((i & 15) == 0) f.set(hz(u), resonance);
            f.process(wn.next());
            float v = pass == Pass::Low ? f.low : pass == Pass::Band ? f.band : f.high;
            v *= amp(u);
            // Equal-power panning: -1..1 maps to an angle of 0 to 90 degrees. In the centre both
            // gains are 0.707 * 1.414 = 1; at the far left they are 1.414 and 0, so the total
            // power stays the same.
            float a = (std::clamp(pan(u), -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
            buf_.add(first + i, v * std::cos(a) * 1.414f, v * std::sin(a) * 1.414f);
        }
    }

    /// A sine partial struck at `start`, dying away with time constant `decay`.
    void partial(double start, float hz, float decay, float gain, float pan = 0.0f) {
        const auto first = size_t(start * kRate);
        // After six time constants the partial is down to e^-6, about 0.25 % of its strike, and
        // can stop: a decay of 0.045 s rings for 0.27 s. The limit is 1 s.
        const auto count = size_t(std::min(6.0 * decay, 1.0) * kRate);
        const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
        const float gl = std::cos(a) * 1.414f * gain, gr = std::sin(a) * 1.414f * gain;
        // Multiplying by this factor once a sample gives the exponential without calling exp in
        // the loop. After `decay` seconds the envelope is at 1/e, about 0.37.
        const float k = std::exp(-1.0f / (decay * kRate));
        float env = 1.0f;
        for (size_t i = 0; i < count; ++i) {
            // A 1 ms rise keeps the strike from clicking.
            float rise = std::min(1.0f, float(i) / (0.001f * kRate));
            float v = std::sin(2.0f * kPi * hz * float(i) / kRate) * env * rise;
            env *= k;
            buf_.add(first + i, v * gl, v * gr);
        }
    }

    /// A plucked string.
    void pluck(double start, float hz, double seconds, float damping, float gain, float pan,
               uint32_t seed) {
        auto s = eng::synth::pluck(hz, float(seconds), damping, seed);
        const auto first = size_t(start * kRate);
        const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
        const float gl = std::cos(a) * 1.414f * gain, gr = std::sin(a) * 1.414f * gain;
        for (size_t i = 0; i < s.size(); ++i)
            buf_.add(first + i, s[i] * gl, s[i] * gr);
    }

    void echo(float seconds, float feedback, float wet) {
        // Works on what the buffer already holds, so call it after the gestures it should repeat
        // and before finish.
        buf_.addEcho(seconds, feedback, wet, true);
    }

    /// Brings the peak to `peak` of full scale and fades the very ends to silence.
    std::vector<int16_t> finish(float peak = 0.89f) {
        // Call this once, after everything else, as it alters the buffer in place. The fades come
        // before the peak is measured, so a loud sample that they remove at either end does not
        // hold the level down.
        const size_t n = buf_.frames();
        const auto head = std::min(n, size_t(kHeadFade * kRate));
        for (size_t i = 0; i < head; ++i) {
            float g = float(i) / float(head);
            buf_.left()[i] *= g;
            buf_.right()[i] *= g;
        }
        const auto fade = std::min(n, size_t(kTailFade * kRate));
        for (size_t i = 0; i < fade; ++i) {
            float g = float(i) / float(fade);
            buf_.left()[n - 1 - i] *= g;
            buf_.right()[n - 1 - i] *= g;
        }
        float p = buf_.peak();
        // A peak of 1.6 with a target of 0.8 gives a scale of 0.5. A silent buffer has no peak to
        // divide by and stays silent.
        if (p > 0) buf_.scale(peak / p);
        return buf_.toPcm(0.95f);
    }

private:
    eng::synth::StereoBuffer buf_;
};

// Envelope shapes over u = 0..1.
float riseFall(float u, float peakAt) {
    // Climbs in a straight line to 1 at peakAt, then curves down towards 0 at u = 1. With peakAt
    // 0.2, u = 0.1 gives 0.5 and u = 0.6 gives 0.5^1.6, about 0.33.
    return u < peakAt ? u / peakAt : std::pow(1.0f - (u - peakAt) / (1.0f - peakAt), 1.6f);
}
// Starts at full level and does not reach zero: with rate 3 a gesture ends at e^-3, about 5 %.
float decayExp(float u, float rate) {
    return std::exp(-rate * u);
}
// The decay already runs during the attack, so the top stays a little under 1: attack 0.03 and
// rate 5 peak at e^-0.15, about 0.86.
float attackDecay(float u, float attack, float rate) {
    return std::min(1.0f, u / attack) * std::exp(-rate * u);
}
auto centre = [](float) { return 0.0f; };

Tone sine(float attack, float decay, float sustain, float release) {
    Tone t;
    t.wave = Wave::Sine;
    t.env = {attack, decay, sustain, release};
    t.gain = 1.0f;
    return t;
}

Tone pulse(float duty, float attack, float decay, float sustain, float release) {
    Tone t;
    t.wave = Wave::Pulse;
    t.duty = duty;
    t.env = {attack, decay, sustain, release};
    t.gain = 1.0f;
    return t;
}

// A low body blow: a sine that drops into the chest.
void thump(Fx& fx, double at, float midi, float drop, float gain) {
    // With a sustain of 0 the sound is gone after the 50 ms decay, inside the 60 ms for which the
    // note is held.
    Tone t = sine(0.001f, 0.05f, 0.0f, 0.03f);
    // A positive drop starts the note that many semitones high and lets it fall to `midi`; a
    // negative one, as in jump, comes up from below.
    t.pitchDrop = drop;
    t.pitchDropTime = 0.02f;
    fx.tone(t, at, 0.06, midi, gain);
}

// A gunshot: a bright crack whose colour darkens quickly, a thump and a short room tail.
void shot(Fx& fx, double at, float brightness, float thumpMidi, float gain, uint32_t seed) {
    fx.noise(
        at, 0.05, Pass::Low, 0.8f, [&](float u) { return brightness * (1.0f - 0.8f * u); },
        [](float u) { return attackDecay(u, 0.03f, 5.0f); }, centre, seed);
    // The tail starts 5 ms after the crack and ends at 0.225 s. It uses seed + 1 so that its noise
    // differs from the crack's, so several shots in one effect need seeds at least two apart.
    fx.noise(
        at + 0.005, 0.22, Pass::Low, 0.7f, [](float u) { return 2500.0f - 1800.0f * u; },
        [](float u) { return 0.35f * attackDecay(u, 0.05f, 7.0f); },
        [](float u) { return 0.3f * u; }, seed + 1);
    thump(fx, at, thumpMidi, 18.0f, 0.9f * gain);
}

// ---- Effects -------------------------------------------------------------------------------

std::vector<int16_t> attackSwing(double seconds) {
    Fx fx(seconds);
    // The band rises from 500 Hz to 2700 Hz at the middle and falls back, while the sound crosses
    // from left to right.
    fx.noise(
        0.0, 0.22, Pass::Band, 3.0f, [](float u) { return 500.0f + 2200.0f * std::sin(kPi * u); },
        [](float u) { return riseFall(u, 0.35f); }, [](float u) { return -0.5f + u; }, 11);
    return fx.finish(0.8f);
}

std::vector<int16_t> jump(double seconds) {
    Fx fx(seconds);
    Tone t = pulse(0.25f, 0.002f, 0.08f, 0.4f, 0.05f);
    t.pitchDrop = -12.0f;
    t.pitchDropTime = 0.035f;
    t.lowpassHz = 6000.0f;
    fx.tone(t, 0.0, 0.09, 72.0f);
    return fx.finish(0.75f);
}

std::vector<int16_t> landing(double seconds) {
    Fx fx(seconds);
    thump(fx, 0.0, 38.0f, 10.0f, 1.0f);
    fx.noise(
        0.0, 0.06, Pass::Low, 0.7f, [](float) { return 700.0f; },
        [](float u) { return 0.6f * attackDecay(u, 0.05f, 4.0f); }, centre, 21);
    return fx.finish(0.8f);
}

std::vector<int16_t> pistol1(double seconds) {
    Fx fx(seconds);
    shot(fx, 0.0, 9000.0f, 40.0f, 1.0f, 31);
    return fx.finish();
}

std::vector<int16_t> pistol2(double seconds) {
    Fx fx(seconds);
    shot(fx, 0.0, 11000.0f, 45.0f, 0.9f, 41);
    return fx.finish();
}

std::vector<int16_t> cartridge(double seconds) {
    Fx fx(seconds);
    // A small brass tube: inharmonic partials, struck three times as it bounces.
    const double hits[] = {0.0, 0.11, 0.19};
    // Each bounce is weaker than the one before and comes sooner: the gaps are 0.11 s and then
    // 0.08 s.
    const float gains[] = {1.0f, 0.55f, 0.3f};
    for (int h = 0; h < 3; ++h) {
        float g = gains[h];
        double at = hits[h];
        float pan = 0.2f - 0.15f * float(h);
        // The higher a partial, the quieter it starts and the sooner it dies. The last strike is
        // still ringing when the 0.34 s clip ends, and finish fades it out.
        fx.partial(at, 3150.0f, 0.045f, 0.5f * g, pan);
        fx.partial(at, 4720.0f, 0.035f, 0.35f * g, pan);
        fx.partial(at, 6930.0f, 0.025f, 0.25f * g, pan);
        fx.partial(at, 8810.0f, 0.018f, 0.15f * g, pan);
    }
    return fx.finish(0.6f);
}

std::vector<int16_t> syuriken(double seconds) {
    Fx fx(seconds);
    fx.noise(
        0.0, 0.32, Pass::Band, 2.5f, [](float u) { return 2800.0f + 3200.0f * u; },
        // The spinning blade cuts the air 30 times a second.
        [](float u) {
            // u * 0.32 turns 0..1 back into seconds, so this 0.32 has to change along with the
            // gesture's length. The level swings between 0.1 and 1.
            float spin = 0.55f + 0.45f * std::sin(2.0f * kPi * 30.0f * u * 0.32f);
            return riseFall(u, 0.2f) * spin;
        },
        [](float u) { return -0.7f + 1.4f * u; }, 61);
    fx.partial(0.02, 5400.0f, 0.08f, 0.12f, 0.0f);
    return fx.finish(0.75f);
}

std::vector<int16_t> fire(double seconds) {
    Fx fx(seconds);
    // The roar.
    fx.noise(
        0.0, 0.45, Pass::Low, 0.9f, [](float u) { return 900.0f + 1400.0f * (1.0f - u); },
        [](float u) { return 2.0f * riseFall(u, 0.12f); },
        [](float u) { return 0.2f * std::sin(8.0f * u); }, 71);
    // Crackles: tiny bright bursts, thick at first and thinning out.
    WhiteNoise when(72);
    double t = 0.01;
    uint32_t seed = 73;
    while (t < 0.40) {
        // Loudness, pan and gap are drawn in turn from one seeded generator, so the fire is the
        // same each time. An added or moved draw changes the crackles that follow.
        float loud = 0.5f + 0.5f * when.unit();
        float pan = when.next() * 0.6f;
        fx.noise(
            t, 0.004, Pass::High, 0.7f, [](float) { return 3000.0f; },
            [loud](float u) { return loud * 1.4f * (1.0f - u); }, [pan](float) { return pan; },
            seed++);
        // The gap is at least 12 ms, and its random part widens with time: the whole gap is at
        // most about 28 ms at t = 0.01 and 62 ms at t = 0.35.
        t += 0.012 + 0.05 * double(when.unit()) * (0.3 + t * 2.0);
    }
    return fx.finish(0.85f);
}

std::vector<int16_t> machineGun(double seconds) {
    Fx fx(seconds);
    for (int i = 0; i < 6; ++i) {
        double at = 0.065 * i;
        // Two cutoffs and three thump pitches take turns, which makes six different pairs for the
        // six shots. Seeds three apart keep clear of the seed + 1 that each shot also uses.
        shot(fx, at, 7000.0f + 600.0f * float(i % 2), 42.0f + float(i % 3), 0.85f,
             uint32_t(81 + 3 * i));
    }
    return fx.finish();
}

std::vector<int16_t> preparePistol(double seconds) {
    Fx fx(seconds);
    // The slide drawn back: a short click and a scrape.
    fx.noise(
        0.0, 0.012, Pass::Band, 3.0f, [](float) { return 2600.0f; },
        [](float u) { return 1.0f - u; }, [](float) { return -0.2f; }, 91);
    fx.partial(0.0, 1850.0f, 0.008f, 0.5f, -0.2f);
    fx.noise(
        0.015, 0.06, Pass::Band, 1.5f, [](float u) { return 3500.0f - 1200.0f * u; },
        [](float u) { return 0.3f * riseFall(u, 0.3f); }, [](float) { return -0.1f; }, 92);
    // ... and let go: the louder, lower clack.
    fx.noise(
        0.14, 0.02, Pass::Band, 2.5f, [](float) { return 1400.0f; },
        [](float u) { return 1.3f * (1.0f - u); }, [](float) { return 0.15f; }, 93);
    fx.partial(0.14, 1180.0f, 0.02f, 0.7f, 0.15f);
    fx.partial(0.14, 2950.0f, 0.012f, 0.35f, 0.15f);
    return fx.finish(0.8f);
}

Tone bellTone(float decay) {
    // No sustain, so a bell dies away by `decay` even if its note is held longer.
    Tone t = sine(0.002f, decay, 0.0f, 0.08f);
    t.detuneCents = 6.0f;
    return t;
}

std::vector<int16_t> magicalStart(double seconds) {
    Fx fx(seconds);
    // A sweep rising underneath the sparkle.
    Tone sweep = pulse(0.25f, 0.05f, 0.3f, 0.5f, 0.12f);
    // Starts two octaves down, at MIDI 55, and climbs to 79 under the bells, whose velocities grow
    // from 0.55 to 0.8.
    sweep.pitchDrop = -24.0f;
    sweep.pitchDropTime = 0.12f;
    sweep.lowpassHz = 3000.0f;
    fx.tone(sweep, 0.0, 0.3, 79.0f, 0.25f);
    const float notes[] = {84, 88, 91, 96, 100, 103};
    for (int i = 0; i < 6; ++i)
        fx.tone(bellTone(0.12f), 0.045 * i, 0.05, notes[i], 0.55f + 0.05f * float(i));
    fx.noise(
        0.05, 0.4, Pass::High, 0.8f, [](float) { return 7000.0f; },
        [](float u) { return 0.25f * riseFall(u, 0.6f); }, [](float u) { return -0.6f + 1.2f * u; },
        101);
    return fx.finish(0.85f);
}

std::vector<int16_t> magicalEnd(double seconds) {
    Fx fx(seconds);
    Tone glide = pulse(0.5f, 0.01f, 0.25f, 0.4f, 0.12f);
    // The reverse of magicalStart: the glide falls an octave to MIDI 72, and the same six bell
    // notes come from the top down, fading from 0.7 to 0.3.
    glide.pitchDrop = 12.0f;
    glide.pitchDropTime = 0.12f;
    glide.lowpassHz = 2500.0f;
    fx.tone(glide, 0.0, 0.25, 72.0f, 0.3f);
    const float notes[] = {103, 100, 96, 91, 88, 84};
    for (int i = 0; i < 6; ++i)
        fx.tone(bellTone(0.1f), 0.05 * i, 0.05, notes[i], 0.7f - 0.08f * float(i));
    return fx.finish(0.75f);
}

std::vector<int16_t> starKirari(double seconds) {
    Fx fx(seconds);
    Tone t = bellTone(0.16f);
    t.vibratoDepth = 0.35f;
    t.vibratoRate = 14.0f;
    t.vibratoDelay = 0.02f;
    fx.tone(t, 0.0, 0.06, 95.0f, 0.8f);   // B6
    fx.tone(t, 0.07, 0.08, 100.0f, 1.0f); // E7
    // E7 is 2637 Hz, so this partial sits an octave above the second note and is struck together
    // with it.
    fx.partial(0.07, 2.0f * 2637.0f, 0.08f, 0.15f, 0.4f);
    fx.noise(
        0.0, 0.35, Pass::High, 0.8f, [](float) { return 8000.0f; },
        [](float u) { return 0.2f * riseFall(u, 0.25f); }, [](float u) { return 0.5f - u; }, 121);
    return fx.finish(0.8f);
}

std::vector<int16_t> shain(double seconds) {
    Fx fx(seconds);
    // A struck major chord, bright on top, with a glint sweeping up through it.
    const float chord[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i)
        fx.tone(bellTone(0.22f), 0.012 * i, 0.08, chord[i], 0.6f, uint32_t(131 + i));
    Tone glint = sine(0.01f, 0.2f, 0.4f, 0.1f);
    // Comes up 19 semitones, from MIDI 84, the chord's lowest note, to 103.
    glint.pitchDrop = -19.0f;
    glint.pitchDropTime = 0.08f;
    fx.tone(glint, 0.02, 0.2, 103.0f, 0.18f);
    fx.noise(
        0.0, 0.3, Pass::High, 0.8f, [](float) { return 9000.0f; },
        [](float u) { return 0.15f * riseFall(u, 0.2f); }, centre, 135);
    return fx.finish(0.85f);
}

std::vector<int16_t> swordSwing(double seconds) {
    Fx fx(seconds);
    // Crosses from right to left, the other way from attackSwing, and ends at 0.2 s, which leaves
    // the last 0.1 s of the clip to the ring.
    fx.noise(
        0.0, 0.2, Pass::Band, 1.8f, [](float u) { return 400.0f + 1600.0f * std::sin(kPi * u); },
        [](float u) { return riseFall(u, 0.4f); }, [](float u) { return 0.5f - u; }, 141);
    // The blade's ring.
    fx.partial(0.06, 2230.0f, 0.07f, 0.22f, 0.1f);
    fx.partial(0.06, 3710.0f, 0.05f, 0.14f, 0.1f);
    fx.partial(0.06, 5290.0f, 0.035f, 0.08f, 0.1f);
    return fx.finish(0.8f);
}

std::vector<int16_t> guiter(double seconds) {
    Fx fx(seconds);
    // An open A major chord strummed down, string by string.
    const float strings[] = {45, 52, 57, 61, 64}; // A2 E3 A3 C#4 E4
    for (int i = 0; i < 5; ++i) {
        float hz = eng::synth::midiToHz(strings[i]);
        // Each string is shorter by its own delay, so the five end together at 0.46 s, just before
        // the 0.48 s clip does.
        fx.pluck(0.014 * i, hz, 0.46 - 0.014 * i, 0.45f, 0.8f, -0.3f + 0.15f * float(i),
                 uint32_t(151 + i));
    }
    return fx.finish(0.85f);
}

std::vector<int16_t> lazer(double seconds) {
    Fx fx(seconds);
    Tone t = pulse(0.125f, 0.002f, 0.12f, 0.3f, 0.06f);
    t.pitchDrop = 30.0f;
    t.pitchDropTime = 0.06f;
    t.vibratoDepth = 0.8f;
    t.vibratoRate = 30.0f;
    t.vibratoDelay = 0.0f;
    t.lowpassHz = 8000.0f;
    fx.tone(t, 0.0, 0.16, 70.0f);
    fx.echo(0.06f, 0.3f, 0.3f);
    return fx.finish(0.75f);
}

// ---- Hit sounds ----------------------------------------------------------------------------

std::vector<int16_t> damage1(double seconds) {
    Fx fx(seconds);
    thump(fx, 0.0, 43.0f, 14.0f, 1.0f);
    fx.noise(
        0.0, 0.035, Pass::Low, 0.8f, [](float) { return 2000.0f; },
        [](float u) { return 0.8f * (1.0f - u); }, centre, 201);
    return fx.finish(0.85f);
}

std::vector<int16_t> damage2(double seconds) {
    Fx fx(seconds);
    thump(fx, 0.0, 40.0f, 12.0f, 0.9f);
    fx.noise(
        0.0, 0.06, Pass::Band, 1.2f, [](float u) { return 3000.0f - 1500.0f * u; },
        [](float u) { return 0.9f * decayExp(u, 3.0f); }, centre, 211);
    Tone crunch;
    crunch.wave = Wave::MetalNoise;
    crunch.noiseRate = 9000.0f;
    crunch.env = {0.001f, 0.03f, 0.0f, 0.02f};
    crunch.gain = 0.3f;
    fx.tone(crunch, 0.0, 0.04, 60.0f, 1.0f, 212);
    return fx.finish(0.85f);
}

std::vector<int16_t> damage3(double seconds) {
    Fx fx(seconds);
    thump(fx, 0.0, 41.0f, 14.0f, 0.9f);
    fx.noise(
        0.0, 0.04, Pass::Low, 0.8f, [](float) { return 2500.0f; },
        [](float u) { return 0.7f * (1.0f - u); }, centre, 221);
    // The fall: a square voice dropping an octave and a fifth.
    Tone fall = pulse(0.5f, 0.004f, 0.2f, 0.6f, 0.08f);
    fall.pitchDrop = 0.0f;
    fall.lowpassHz = 3500.0f;
    fall.vibratoDepth = 0.4f;
    fall.vibratoRate = 12.0f;
    fall.vibratoDelay = 0.0f;
    // Four notes, 70 ms apart and held for 60 ms, step down through MIDI 76, 72, 68 and 61 while
    // the velocity goes from 0.35 to 0.23.
    for (int i = 0; i < 4; ++i)
        fx.tone(fall, 0.03 + 0.07 * i, 0.06, 76.0f - 4.0f * float(i) - (i == 3 ? 3.0f : 0.0f),
                0.35f - 0.04f * float(i));
    return fx.finish(0.85f);
}

std::vector<int16_t> damage4(double seconds) {
    Fx fx(seconds);
    fx.noise(
        0.0, 0.03, Pass::High, 0.8f, [](float) { return 1500.0f; },
        [](float u) { return 1.0f - u; }, centre, 231);
    Tone pop;
    pop.wave = Wave::Triangle;
    pop.env = {0.001f, 0.06f, 0.0f, 0.04f};
    pop.gain = 1.0f;
    // The pop falls an octave, from MIDI 91 to 79. The quiet bell at the end comes 30 ms later,
    // after the first impact.
    pop.pitchDrop = 12.0f;
    pop.pitchDropTime = 0.02f;
    fx.tone(pop, 0.0, 0.05, 79.0f, 0.7f);
    thump(fx, 0.0, 45.0f, 12.0f, 0.6f);
    fx.tone(bellTone(0.07f), 0.03, 0.04, 96.0f, 0.25f, 232);
    return fx.finish(0.85f);
}

} // namespace

// Both the buffer in Fx and the clip length that SoundBank declares come from here, so the two
// agree for a given `seconds`.
size_t effectFrames(double seconds) {
    return size_t(std::llround(seconds * eng::AudioClip::kSampleRate));
}

// SoundBank finds an effect by its position, which is its SE_TYPE, so the order must follow that
// enumeration. It also keeps pointers to the entries, so the list must not change once built. The
// seconds are the length of the whole clip: a longer gesture may need a longer entry, or it is cut
// off.
const std::vector<EffectRecipe>& effectRecipes() {
    static const std::vector<EffectRecipe> list = {
        {"se_attack_swing", 0.22, attackSwing},
        {"se_jump", 0.16, jump},
        {"se_landing", 0.14, landing},
        {"se_pistol1", 0.30, pistol1},
        {"se_pistol2", 0.30, pistol2},
        {"se_cartridge", 0.34, cartridge},
        {"se_syuriken", 0.32, syuriken},
        {"se_fire", 0.45, fire},
        {"se_machinegun", 0.42, machineGun},
        {"se_prepare_pistol", 0.30, preparePistol},
        {"se_magical_start", 0.48, magicalStart},
        {"se_magical_end", 0.45, magicalEnd},
        {"se_star_kirari", 0.40, starKirari},
        {"se_shain", 0.48, shain},
        {"se_sword_swing1", 0.30, swordSwing},
        {"se_guiter", 0.48, guiter},
        {"se_lazer", 0.30, lazer},
    };
    return list;
}

// The same rules hold here, with SE_DAMAGE_TYPE as the position.
const std::vector<EffectRecipe>& damageRecipes() {
    static const std::vector<EffectRecipe> list = {
        {"se_damage1", 0.20, damage1},
        {"se_damage2", 0.25, damage2},
        {"se_damage3", 0.38, damage3},
        {"se_damage4", 0.25, damage4},
    };
    return list;
}

} // namespace content::sound
