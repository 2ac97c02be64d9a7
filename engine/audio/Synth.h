// A small chiptune synthesizer: the oscillators of an old sound chip (pulse with duty, triangle,
// noise from a shift register) plus a sine and a saw, envelopes, pitch drops and vibrato, and a
// stereo mix buffer that can wrap around its end so a looping piece joins without a seam.
//
// Everything is deterministic: noise comes from per-note seeded generators, never from the
// game's random source, and the same inputs give the same samples bit for bit on one build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::synth {

inline constexpr float kRate = 44100.0f;
inline constexpr float kPi = 3.14159265358979f;

/// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractions bend the pitch.
float midiToHz(float midi);

/// The sound chip's noise: a 15-bit shift register. The short mode repeats every 93 steps and
/// sounds metallic. Output is -1 or 1.
class ShiftNoise {
public:
    explicit ShiftNoise(uint16_t seed = 1, bool shortMode = false);
    float step();

private:
    uint16_t reg_;
    int tap_;
};

/// White noise in [-1, 1] from a 32-bit xorshift.
class WhiteNoise {
public:
    explicit WhiteNoise(uint32_t seed);
    float next();
    /// Uniform in [0, 1).
    float unit();

private:
    uint32_t s_;
};

/// A state-variable filter (Chamberlin), stable up to about a sixth of the sample rate.
class Svf {
public:
    void set(float cutoffHz, float resonance);
    /// Feeds one sample; the three outputs are then read below.
    void process(float x);
    float low = 0, band = 0, high = 0;

private:
    float f_ = 0.1f, q_ = 1.0f;
};

enum class Wave : uint8_t { Pulse, Triangle, Saw, Sine, Noise, MetalNoise };

/// Attack and release are linear, the decay towards the sustain level exponential (time
/// constant `decay`). All times in seconds.
struct Envelope {
    float attack = 0.004f;
    float decay = 0.15f;
    float sustain = 0.6f;
    float release = 0.06f;
};

/// An instrument: how one note is made.
struct Tone {
    Wave wave = Wave::Pulse;
    /// Pulse: share of the period spent high (0.125, 0.25, 0.5 on the old chip).
    float duty = 0.5f;
    Envelope env;
    float gain = 0.25f;
    /// -1 left ... 1 right.
    float pan = 0.0f;
    /// Vibrato in semitones, its rate in Hz, and how long a note holds still before it starts.
    float vibratoDepth = 0.0f;
    float vibratoRate = 5.5f;
    float vibratoDelay = 0.15f;
    /// A note starts this many semitones off its pitch and falls back with time constant
    /// `pitchDropTime` (kicks, toms, zaps). Negative values start below.
    float pitchDrop = 0.0f;
    float pitchDropTime = 0.03f;
    /// One-pole low-pass on the note (0: off), to soften bright waves.
    float lowpassHz = 0.0f;
    /// One-pole high-pass on the note (0: off), to thin noise into hats and hisses.
    float highpassHz = 0.0f;
    /// Noise: how fast the shift register is clocked, in Hz.
    float noiseRate = 12000.0f;
    /// A second oscillator this many cents above (0: off), for a fuller tone.
    float detuneCents = 0.0f;
};

struct Note {
    /// Start and held length in seconds; the release follows the held length.
    double start = 0;
    double length = 0.1;
    /// MIDI note number (fractions allowed).
    float midi = 60;
    float velocity = 1.0f;
};

/// A stereo mix in floating point. With `wrap`, whatever runs past the end (release tails,
/// echoes) continues at the beginning, which is how a loop joins seamlessly.
class StereoBuffer {
public:
    StereoBuffer(size_t frames, bool wrap);

    size_t frames() const { return left_.size(); }
    bool wraps() const { return wrap_; }
    /// Adds at frame `i`; beyond the end it wraps or is dropped.
    void add(size_t i, float l, float r);
    float* left() { return left_.data(); }
    float* right() { return right_.data(); }
    const float* left() const { return left_.data(); }
    const float* right() const { return right_.data(); }

    /// Renders one note of `tone` into the mix. `seed` feeds the noise waves.
    void addNote(const Tone& tone, const Note& note, uint32_t seed = 1);
    /// A stereo echo: each repeat `feedback` times the last, mixed in at `wet`; with `pingPong`
    /// the repeats alternate sides. On a wrapping buffer the echo is periodic too.
    void addEcho(float delaySeconds, float feedback, float wet, bool pingPong);
    /// Largest absolute sample of either side.
    float peak() const;
    /// Root mean square over both sides.
    float rms() const;
    /// Scales both sides by `gain`.
    void scale(float gain);
    /// 16-bit interleaved samples. Values above `knee` (0..1) are bent smoothly so that nothing
    /// ever clips.
    std::vector<int16_t> toPcm(float knee = 0.85f) const;

private:
    std::vector<float> left_, right_;
    bool wrap_;
};

/// A plucked string (Karplus-Strong): `seconds` of mono samples at `hz`, each period's loss set
/// by `damping` (0..1, higher is darker).
std::vector<float> pluck(float hz, float seconds, float damping, uint32_t seed);

} // namespace eng::synth
