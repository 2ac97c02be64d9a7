/*
 * Generates sound from parameters. A note is rendered in mono by renderNote(), then panned and
 * summed into a StereoBuffer, which can be echoed, measured, scaled and at last turned into 16-bit
 * samples. In a wrapping buffer, notes and echoes that run past the end go on from the start, so
 * the buffer can loop without cutting them. An echo repeats only what the buffer holds when it is
 * added, so notes added later stay dry. Noise comes from seeded generators, so a seed gives the
 * same samples again. pluck() stands apart and returns its own mono samples.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace eng::synth {

namespace {

// Pitch changes (vibrato, drops) are worked out once per block of this many samples: far below
// what the ear resolves, and it keeps exp2 and sin out of the per-sample loop.
constexpr int kControlBlock = 32;

// Band-limiting correction for a step at phase 0 of a waveform (polyBLEP): takes the harsh
// aliasing off pulse and saw edges at almost no cost.
inline float polyBlep(float t, float dt) {
    // Just after the edge, t / dt runs from 0 to 1 and the correction goes from -1 to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    // Just before the edge it climbs from 0 to 1, so the two sides together smooth a step of
    // height 2.
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Each wave reads the phase, counted in periods from 0 to 1, and then moves it on by dt, the part
// of a period that one sample takes.
struct Osc {
    float phase = 0;

    float pulse(float dt, float duty) {
        float p = phase;
        float v = p < duty ? 1.0f : -1.0f;
        v += polyBlep(p, dt);
        // The falling edge lies at phase duty, and q is the phase measured from there: with duty
        // 0.25 and p 0.3, q is 1.05 and wraps to 0.05.
        float q = p + 1.0f - duty;
        if (q >= 1.0f) q -= 1.0f;
        v -= polyBlep(q, dt);
        advance(dt);
        // A pulse that is not square carries a constant offset; take it out.
        return v - (2.0f * duty - 1.0f);
    }
    float triangle(float dt) {
        // Runs from 1 at phase 0 to -1 at 0.5 and back. It has corners but no jumps, so it takes
        // no step correction.
        float v = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        advance(dt);
        return v;
    }
    float saw(float dt) {
        float v = 2.0f * phase - 1.0f - polyBlep(phase, dt);
        advance(dt);
        return v;
    }
    float sine(float dt) {
        float v = std::sin(2.0f * kPi * phase);
        advance(dt);
        return v;
    }
    // dt stays below half a period, so one subtraction always brings the phase back.
    void advance(float dt) {
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
    }
};

} // namespace

// Note 69 is 440 Hz and every 12 notes double it, so 81 gives 880 Hz.
float midiToHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

// A register of zero would shift in zeros for ever, so a seed whose low 15 bits are zero becomes
// 1.
ShiftNoise::ShiftNoise(uint16_t seed, bool shortMode)
    : reg_(uint16_t(seed & 0x7fff ? seed & 0x7fff : 1)), tap_(shortMode ? 6 : 1) {}

// The XOR of bit 0 and the tapped bit enters at bit 14, and the new bit 0 picks the sign. From
// register 1 with tap 1 the register becomes 16384 and the result is -1.
float ShiftNoise::step() {
    uint16_t bit = uint16_t((reg_ ^ (reg_ >> tap_)) & 1u);
    reg_ = uint16_t((reg_ >> 1) | (bit << 14));
    return (reg_ & 1u) ? 1.0f : -1.0f;
}

// The xorshift in unit() can never leave 0, so a zero seed is replaced.
WhiteNoise::WhiteNoise(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}

float WhiteNoise::next() {
    return unit() * 2.0f - 1.0f;
}

float WhiteNoise::unit() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // Only the top 24 bits are kept: a float holds them exactly, so the result cannot round up to
    // 1.
    return float(s_ >> 8) * (1.0f / 16777216.0f);
}

void Svf::set(float cutoffHz, float resonance) {
    float fc = std::clamp(cutoffHz, 10.0f, kRate / 6.0f);
    // At the highest cutoff, a sixth of the rate, this is 2 * sin(pi / 6) = 1.
    f_ = 2.0f * std::sin(kPi * fc / kRate);
    q_ = 1.0f / std::max(resonance, 0.5f);
}

void Svf::process(float x) {
    // The order counts: low moves by the previous band, then high uses the new low, and band uses
    // the new high.
    low += f_ * band;
    high = x - low - q_ * band;
    band += f_ * high;
}

StereoBuffer::StereoBuffer(size_t frames, bool wrap)
    : left_(frames, 0.0f), right_(frames, 0.0f), wrap_(wrap) {}

void StereoBuffer::add(size_t i, float l, float r) {
    size_t n = left_.size();
    if (n == 0) return;
    // In a wrapping buffer of 1000 frames, index 1200 lands on 200; without wrapping the sample is
    // dropped.
    if (i >= n) {
        if (!wrap_) return;
        i %= n;
    }
    left_[i] += l;
    right_[i] += r;
}

namespace {

// One note, mono, before panning. The wave is a template parameter so that the per-sample loop
// carries no switch.
template <Wave W>
void renderNote(const Tone& tone, float baseHz, float held, float* out, size_t count,
                uint32_t seed) {
    const Envelope& env = tone.env;
    // addNote() sizes the note with this same floor, so change both together. The floors also keep
    // the divisions below away from zero.
    const float release = std::max(env.release, 0.001f);
    const float attack = std::max(env.attack, 0.0005f);
    // A factor per sample that leaves 1/e of the decay after env.decay seconds. With no decay
    // time, the level falls to the sustain one sample after its peak.
    const float decayMul = env.decay > 0 ? std::exp(-1.0f / (env.decay * kRate)) : 0.0f;
    const float dropMul = tone.pitchDropTime > 0
                              ? std::exp(-float(kControlBlock) / (tone.pitchDropTime * kRate))
                              : 0.0f;
    // A coefficient of 1 makes the low-pass copy its input, which switches it off; for the
    // high-pass, 0 does so.
    const float lpA =
        tone.lowpassHz > 0 ? 1.0f - std::exp(-2.0f * kPi * tone.lowpassHz / kRate) : 1.0f;
    const float hpA = tone.highpassHz > 0 ? std::exp(-2.0f * kPi * tone.highpassHz / kRate) : 0.0f;
    const bool detune = tone.detuneCents != 0.0f;
    const float detuneRatio = std::exp2(tone.detuneCents / 1200.0f);
    const auto heldFrames = size_t(held * kRate);
    const auto attackFrames = size_t(attack * kRate);
    const float attackStep = 1.0f / (attack * kRate);
    const float releaseStep = 1.0f / (release * kRate);

    Osc osc, osc2;
    // The multiplication spreads neighbouring seeds far apart before the top 15 bits are taken for
    // the register.
    ShiftNoise noise(uint16_t(seed * 2654435761u >> 17), W == Wave::MetalNoise);
    float noiseValue = noise.step();
    float noiseAcc = 0;
    float lp = 0, hpIn = 0, hpOut = 0;
    float decayed = 1.0f;
    float drop = tone.pitchDrop;
    float level = 0;
    float releaseFrom = 0;
    float dt = baseHz / kRate;
    float noiseStep = tone.noiseRate / kRate;

    for (size_t i = 0; i < count; ++i) {
        if ((i % kControlBlock) == 0) {
            const float t = float(i) / kRate;
            // The drop is read before it shrinks, so the first block gets the full pitchDrop.
            float semis = drop;
            drop *= dropMul;
            if (tone.vibratoDepth > 0 && t > tone.vibratoDelay) {
                // Time counts from the end of the delay, so the sine starts at 0 and its depth
                // fades in: the pitch does not jump.
                float since = t - tone.vibratoDelay;
                float fade = std::min(1.0f, since / 0.12f);
                semis += tone.vibratoDepth * fade * std::sin(2.0f * kPi * tone.vibratoRate * since);
            }
            float ratio = semis != 0.0f ? std::exp2(semis / 12.0f) : 1.0f;
            // Above half a period the two edge zones of polyBlep() would overlap, and advance()
            // takes off only one period. The second oscillator runs at this dt times detuneRatio.
            dt = std::min(baseHz * ratio / kRate, 0.45f);
            noiseStep = tone.noiseRate * ratio / kRate;
        }

        if (i < heldFrames) {
            if (i < attackFrames) {
                level = float(i) * attackStep;
            } else {
                level = env.sustain + (1.0f - env.sustain) * decayed;
                decayed *= decayMul;
            }
            // The release starts from the last held level, so a note let go halfway through its
            // attack falls from about 0.5. A note held for no frames stays silent.
            releaseFrom = level;
        } else {
            level = releaseFrom * (1.0f - float(i - heldFrames) * releaseStep);
            if (level < 0) level = 0;
        }

        float v;
        if constexpr (W == Wave::Pulse) {
            v = osc.pulse(dt, tone.duty);
            if (detune) v = 0.5f * (v + osc2.pulse(dt * detuneRatio, tone.duty));
        } else if constexpr (W == Wave::Triangle) {
            v = osc.triangle(dt);
            if (detune) v = 0.5f * (v + osc2.triangle(dt * detuneRatio));
        } else if constexpr (W == Wave::Saw) {
            v = osc.saw(dt);
            if (detune) v = 0.5f * (v + osc2.saw(dt * detuneRatio));
        } else if constexpr (W == Wave::Sine) {
            v = osc.sine(dt);
            if (detune) v = 0.5f * (v + osc2.sine(dt * detuneRatio));
        } else {
            noiseAcc += noiseStep;
            // A step of 0.25 holds each value for four samples; a step above 1 clocks the register
            // several times in one sample.
            while (noiseAcc >= 1.0f) {
                noiseValue = noise.step();
                noiseAcc -= 1.0f;
            }
            v = noiseValue;
        }
        lp += lpA * (v - lp);
        float shaped = lp;
        if (hpA > 0) {
            hpOut = hpA * (hpOut + lp - hpIn);
            hpIn = lp;
            shaped = hpOut;
        }
        // The envelope comes after the filters, so whatever they still hold fades out with the
        // note.
        out[i] = shaped * level;
    }
}

} // namespace

void StereoBuffer::addNote(const Tone& tone, const Note& note, uint32_t seed) {
    const float held = float(std::max(note.length, 0.0));
    const float release = std::max(tone.env.release, 0.001f);
    const auto count = size_t(std::ceil((held + release) * kRate));
    const auto start = size_t(std::max(0.0, std::round(note.start * double(kRate))));
    const size_t n = frames();
    if (n == 0 || count == 0 || (!wrap_ && start >= n)) return;

    // Kept between calls to spare an allocation per note. Old contents do no harm, as renderNote()
    // writes all count samples.
    thread_local std::vector<float> mono;
    mono.resize(count);
    const float baseHz = midiToHz(note.midi);
    switch (tone.wave) {
    case Wave::Pulse:
        renderNote<Wave::Pulse>(tone, baseHz, held, mono.data(), count, seed);
        break;
    case Wave::Triangle:
        renderNote<Wave::Triangle>(tone, baseHz, held, mono.data(), count, seed);
        break;
    case Wave::Saw:
        renderNote<Wave::Saw>(tone, baseHz, held, mono.data(), count, seed);
        break;
    case Wave::Sine:
        renderNote<Wave::Sine>(tone, baseHz, held, mono.data(), count, seed);
        break;
    case Wave::Noise:
        renderNote<Wave::Noise>(tone, baseHz, held, mono.data(), count, seed);
        break;
    case Wave::MetalNoise:
        renderNote<Wave::MetalNoise>(tone, baseHz, held, mono.data(), count, seed);
        break;
    }

    // Equal-power pan, scaled so that a centred note is at full level on both sides.
    const float amp = tone.gain * note.velocity;
    // The centre gives pi / 4, where cosine and sine times 1.414 are both 1; hard right gives 0 on
    // the left and 1.414 on the right.
    const float angle = (std::clamp(tone.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
    const float gl = std::cos(angle) * 1.41421356f * amp;
    const float gr = std::sin(angle) * 1.41421356f * amp;
    size_t at = start % n;
    if (!wrap_ && start >= n) return;
    size_t done = 0;
    while (done < count) {
        // With 1000 frames, a note of 250 starting at 900 is added as 100 frames there and, when
        // wrapping, 150 from frame 0. Without wrapping the rest is cut.
        size_t run = std::min(count - done, n - at);
        float* l = left_.data() + at;
        float* r = right_.data() + at;
        const float* m = mono.data() + done;
        for (size_t i = 0; i < run; ++i) {
            l[i] += m[i] * gl;
            r[i] += m[i] * gr;
        }
        done += run;
        if (!wrap_) break;
        at = 0;
    }
}

void StereoBuffer::addEcho(float delaySeconds, float feedback, float wet, bool pingPong) {
    const size_t n = frames();
    const auto d = size_t(std::max(1.0f, std::round(delaySeconds * kRate)));
    // A delay as long as the buffer or longer adds no echo at all.
    if (n == 0 || d >= n) return;
    std::vector<float> dl(n, 0.0f), dr(n, 0.0f);
    // d[i] = x[i - D] + feedback * d'[i - D], where d' is the other side when ping-ponging.
    // On a wrapping buffer the indexes run round: each further pass carries the repeats on
    // across the loop point, until what is left of them is far below hearing.
    const float fb = std::clamp(std::fabs(feedback), 0.0f, 0.99f);
    int passes = 1;
    if (wrap_ && fb > 0) {
        // Counts the repeats until the level is below 1e-5. Feedback 0.5 needs 17; with a delay of
        // a quarter of the buffer they span 4.25 lengths, so 6 passes run.
        double repeats = std::ceil(std::log(1e-5) / std::log(double(fb)));
        passes = 1 + int(std::min(63.0, std::ceil(repeats * double(d) / double(n))));
    } else if (wrap_) {
        passes = 2;
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            size_t j;
            if (i >= d)
                j = i - d;
            else if (wrap_)
                j = i + n - d;
            else
                continue;
            float fromL = pingPong ? dr[j] : dl[j];
            float fromR = pingPong ? dl[j] : dr[j];
            dl[i] = left_[j] + feedback * fromL;
            dr[i] = right_[j] + feedback * fromR;
        }
    }
    // The echo is mixed in only now, because each pass reads the buffer as its dry input.
    for (size_t i = 0; i < n; ++i) {
        left_[i] += wet * dl[i];
        right_[i] += wet * dr[i];
    }
}

float StereoBuffer::peak() const {
    float p = 0;
    for (size_t i = 0; i < left_.size(); ++i)
        p = std::max({p, std::fabs(left_[i]), std::fabs(right_[i])});
    return p;
}

float StereoBuffer::rms() const {
    if (left_.empty()) return 0;
    // Summed in double, as a float total would lose small squares in a long buffer.
    double sum = 0;
    for (size_t i = 0; i < left_.size(); ++i)
        sum += double(left_[i]) * left_[i] + double(right_[i]) * right_[i];
    return float(std::sqrt(sum / double(2 * left_.size())));
}

void StereoBuffer::scale(float gain) {
    for (size_t i = 0; i < left_.size(); ++i) {
        left_[i] *= gain;
        right_[i] *= gain;
    }
}

std::vector<int16_t> StereoBuffer::toPcm(float knee) const {
    knee = std::clamp(knee, 0.1f, 0.99f);
    const float span = 1.0f - knee;
    auto shape = [&](float x) {
        float a = std::fabs(x);
        // Levels above the knee bend smoothly towards 1: with knee 0.8, an input of 1.2 becomes
        // 0.8 + 0.2 * tanh(2), about 0.993.
        if (a > knee) a = knee + span * std::tanh((a - knee) / span);
        float v = a * 32767.0f + 0.5f;
        // The magnitude is rounded before the sign returns, so both signs round alike and -32768
        // never occurs.
        return int16_t(x < 0 ? -int(v) : int(v));
    };
    std::vector<int16_t> out(left_.size() * 2);
    for (size_t i = 0; i < left_.size(); ++i) {
        out[2 * i] = shape(left_[i]);
        out[2 * i + 1] = shape(right_[i]);
    }
    return out;
}

std::vector<float> pluck(float hz, float seconds, float damping, uint32_t seed) {
    const auto n = size_t(std::max(0.0f, seconds) * kRate);
    // The pitch is set by a whole number of samples, so it is only as near to hz as that rounding
    // allows.
    const auto period = size_t(std::max(2.0f, std::round(kRate / std::max(hz, 20.0f))));
    std::vector<float> line(period);
    WhiteNoise wn(seed);
    // A softened burst: a pick, not a hiss.
    float prev = 0;
    for (auto& s : line) {
        prev = 0.5f * prev + 0.5f * wn.next();
        s = prev;
    }
    const float mixNext = 0.5f * std::clamp(damping, 0.0f, 1.0f);
    const float loss = 0.9965f;
    std::vector<float> out(n);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        size_t next = k + 1 == period ? 0 : k + 1;
        float v = line[k];
        out[i] = v;
        // Each trip round the line blends a sample with its neighbour, which dulls the tone as it
        // fades. Damping 1 weighs both by half; damping 0 leaves only the loss.
        line[k] = loss * ((1.0f - mixNext) * v + mixNext * line[next]);
        k = next;
    }
    return out;
}

} // namespace eng::synth
