// Each map has its own key, tempo and colour: meadow cheerful, swamp murky, cave echoing, desert on
// an exotic scale, snow sparkly, volcano a driving minor, forest mysterious, the castle a march;
// the home screen is inviting and the credits warm. Parts use the old chip's voices: two pulse
// leads, a triangle bass and noise drums, with a sine for bells and kicks.
#include "content/sound/MusicTracks.h"

namespace content::sound {

namespace {

using eng::synth::Envelope;
using eng::synth::Tone;
using eng::synth::Wave;
using Kind = Part::Kind;

// ---- Instruments ------------------------------------------------------------------------

Tone lead(float duty, float gain, float pan = -0.15f) {
    // The vibrato waits 0.22 s, so quick notes stay straight and held ones waver. In the meadow at
    // 138 bpm half a beat lasts about 0.217 s, just under the delay, while a full beat goes well
    // past it.
    Tone t;
    t.wave = Wave::Pulse;
    t.duty = duty;
    t.env = {0.006f, 0.25f, 0.55f, 0.07f};
    t.gain = gain;
    t.pan = pan;
    t.vibratoDepth = 0.18f;
    t.vibratoRate = 5.5f;
    t.vibratoDelay = 0.22f;
    t.lowpassHz = 7000.0f;
    return t;
}

Tone arp(float duty, float gain, float pan = 0.35f) {
    // Decays quickly to a low sustain and has no vibrato, so it stays behind the lead. The default
    // pans, 0.35 here and -0.15 for the lead, put the two on opposite sides.
    Tone t;
    t.wave = Wave::Pulse;
    t.duty = duty;
    t.env = {0.002f, 0.09f, 0.25f, 0.05f};
    t.gain = gain;
    t.pan = pan;
    t.lowpassHz = 6000.0f;
    return t;
}

Tone flute(float gain, float pan = -0.1f) {
    Tone t;
    t.wave = Wave::Triangle;
    t.env = {0.03f, 0.3f, 0.75f, 0.12f};
    t.gain = gain;
    t.pan = pan;
    t.vibratoDepth = 0.25f;
    t.vibratoRate = 5.0f;
    t.vibratoDelay = 0.18f;
    return t;
}

Tone bell(float gain, float pan = 0.4f) {
    Tone t;
    t.wave = Wave::Sine;
    // The sustain level is zero, so a bell dies away by itself however long its note is held.
    t.env = {0.002f, 0.18f, 0.0f, 0.25f};
    t.gain = gain;
    t.pan = pan;
    t.detuneCents = 7.0f;
    return t;
}

// The triangle carries a lot of low energy for how loud it sounds; its gains are scaled so the
// bass sits just under the lead.
Tone bass(float gain) {
    Tone t;
    t.wave = Wave::Triangle;
    t.env = {0.004f, 0.35f, 0.8f, 0.04f};
    t.gain = gain * 0.7f;
    return t;
}

Tone pulseBass(float gain, float cutoff) {
    Tone t;
    t.wave = Wave::Pulse;
    t.duty = 0.5f;
    t.env = {0.004f, 0.2f, 0.7f, 0.05f};
    // Scaled down like the triangle bass, but with its own factor: a gain of 0.26 becomes about
    // 0.17. The low-pass cutoff, set by each song, decides how much of the pulse's buzz is left.
    t.gain = gain * 0.65f;
    t.lowpassHz = cutoff;
    return t;
}

Tone pad(float gain, float cutoff, float pan) {
    Tone t;
    t.wave = Wave::Pulse;
    t.duty = 0.5f;
    // Takes 0.35 s to swell and another second to settle, so it suits chords held for a whole bar.
    // At 116 bpm a bar of four beats lasts about 2.07 s, which leaves room for both; on short
    // steps it would hardly be heard.
    t.env = {0.35f, 1.0f, 0.8f, 0.5f};
    t.gain = gain;
    t.pan = pan;
    t.lowpassHz = cutoff;
    t.detuneCents = 9.0f;
    return t;
}

Tone kick(float gain) {
    Tone t;
    t.wave = Wave::Sine;
    t.env = {0.001f, 0.09f, 0.0f, 0.03f};
    t.gain = gain;
    // The fast pitch sweep gives the drum its thump; without it this would be a plain short sine
    // blip.
    t.pitchDrop = 26.0f;
    t.pitchDropTime = 0.018f;
    return t;
}

Tone tom(float gain, float pan) {
    // Only the gain survives from kick(): wave, envelope, both pitch-drop values and pan are all
    // replaced below. Tuning the kick's sound therefore leaves the toms as they are.
    Tone t = kick(gain);
    t.wave = Wave::Triangle;
    t.env = {0.001f, 0.12f, 0.0f, 0.05f};
    t.pitchDrop = 9.0f;
    t.pitchDropTime = 0.05f;
    t.pan = pan;
    return t;
}

Tone snare(float gain, float cutoff = 9000.0f) {
    Tone t;
    t.wave = Wave::Noise;
    t.noiseRate = 11000.0f;
    t.env = {0.001f, 0.07f, 0.0f, 0.04f};
    t.gain = gain;
    // The cutoff sets how bright the snare is: the quieter songs pass 2500 to 4000 in place of the
    // default 9000 to dull it.
    t.lowpassHz = cutoff;
    t.highpassHz = 180.0f;
    return t;
}

Tone hat(float gain, float pan = 0.2f, bool metal = false) {
    Tone t;
    // The metallic variant changes both the noise type and its rate; the envelope and filter stay
    // the same, so both kinds are equally short.
    t.wave = metal ? Wave::MetalNoise : Wave::Noise;
    t.noiseRate = metal ? 26000.0f : 38000.0f;
    t.env = {0.001f, 0.018f, 0.0f, 0.02f};
    // Hats are so short that they need a higher gain to be heard at all.
    t.gain = gain * 2.0f;
    t.pan = pan;
    t.highpassHz = 5000.0f;
    return t;
}

// Wraps a tune written in scale degrees counted from 1: a comma lowers a note by an octave, an
// apostrophe raises it, `-` holds the note before and `.` rests. stepBeats keeps the default from
// Part. The tone is copied, so changes to it must be made before this call.
Part melody(Tone tone, int octave, std::string pattern, float gate = 0.9f) {
    Part p;
    p.kind = Kind::Melody;
    p.tone = tone;
    p.octave = octave;
    p.pattern = std::move(pattern);
    p.gate = gate;
    return p;
}

// Here the digits pick tones of the current chord, counted from 0, so one pattern follows every
// chord change of the song. Steps must fill the bar: eight steps of 0.5 or sixteen of 0.25 both
// make four beats. When changing stepBeats, change the number of steps with it.
Part chordPart(Tone tone, int octave, std::string pattern, float stepBeats = 0.5f,
               float gate = 0.85f) {
    Part p;
    p.kind = Kind::Chords;
    p.tone = tone;
    p.octave = octave;
    p.pattern = std::move(pattern);
    p.stepBeats = stepBeats;
    p.gate = gate;
    return p;
}

// Drum patterns have one character for each step and no spaces: 16 characters of 0.25 beats make a
// bar of four. Pitch and length are fixed for the whole part, so a second pitch needs a second
// part, as with the two toms of the desert.
Part drum(Tone tone, float pitch, float length, std::string pattern, float stepBeats = 0.25f) {
    Part p;
    p.kind = Kind::Drums;
    p.tone = tone;
    p.drumPitch = pitch;
    p.drumLength = length;
    p.pattern = std::move(pattern);
    p.stepBeats = stepBeats;
    return p;
}

// ---- The songs ----------------------------------------------------------------------------

Song meadow() {
    Song s;
    s.name = "bgm_meadow";
    s.bpm = 138;
    s.key = 0; // C major
    s.bars = 16;
    // One chord for each bar, so the number of chords must match `bars`: four groups of four make
    // 16. At 138 bpm those 64 beats last about 27.8 s. The closing 5 leads back to the opening 1
    // when the piece starts over.
    s.chords = "1 5 6 4 | 1 4 5 5 | 4 5 3 6 | 2 5 1 5";
    // Adjacent string literals are joined with nothing between them, so the bar mark at the end of
    // each line is also what separates its last step from the first step of the next line. The
    // tune has 16 bars, as many as the chords; the accompaniment patterns are one bar long.
    s.parts = {
        melody(lead(0.25f, 0.20f), 5,
               "1 - 3 5 1' - 7 5 | 5 - 4 3 2 - 5 - | 3 - 1 3 6 - 5 3 | 4 - 3 4 6 - - . |"
               "5 - 3 5 1' - 2' 1' | 6 - 4 6 1' - 6 4 | 5 - 7, 2 5 - 4 2 | 5 - - - . 5 6 7 |"
               "1' - 6 4 1' - 6 4 | 7 - 5 2 7 - 5 2 | 5 - 3 5 7 - 5 3 | 6 - 3 6 1' - 7 6 |"
               "4 - 2 4 6 - 5 4 | 5 - 4 2 7, - 2 - | 3 - 5 1' 5 - 3 1 | 2 - 7, - 5, - 7, -"),
        chordPart(arp(0.125f, 0.1f), 5, "0 1 2 3 2 1 2 1"),
        chordPart(bass(0.34f), 2, "0 - 3 - 2 - 3 -"),
        drum(kick(0.42f), 36, 0.09f, "x.......x.x....."),
        drum(snare(0.16f), 60, 0.04f, "....x.......x..."),
        drum(hat(0.06f), 60, 0.01f, "x.x.x.x.x.x.x.x."),
    };
    return s;
}

Song swamp() {
    Song s;
    s.name = "bgm_swamp";
    s.bpm = 92;
    s.key = 5; // F minor
    s.scale = kMinor;
    s.bars = 8;
    s.swing = 0.22f;
    s.chords = "1 6 4 5M | 1 6 2d 5M";
    // Starts from the flute and overrides it: deeper, slower vibrato and a low cutoff make it
    // murky. This has to happen before the parts are built, because melody() takes a copy.
    Tone wobble = flute(0.22f, -0.2f);
    wobble.vibratoDepth = 0.45f;
    wobble.vibratoRate = 3.2f;
    wobble.lowpassHz = 2200.0f;
    Tone bubble;
    bubble.wave = Wave::Sine;
    bubble.env = {0.002f, 0.04f, 0.0f, 0.03f};
    bubble.gain = 0.07f;
    bubble.pan = 0.5f;
    // The sign is opposite to the kick's, so the pitch sweeps the other way.
    bubble.pitchDrop = -10.0f;
    bubble.pitchDropTime = 0.03f;
    // The tune's #7 is E natural in F minor, the third of the major chord 5M. It falls in bars 4
    // and 8, where that chord sounds; a plain 7 there would clash with it. The bubbles are written
    // as four bars against the song's eight.
    s.parts = {
        melody(wobble, 4,
               "1 - - 3 1 - 7, - | 6, - - 1 3 - 2 1 | 4 - - 6 1' - 6 4 | 2 - 1 #7, 5, - - - |"
               "1 - 3 5 1' - 5 3 | 1 - 6, 1 3 - - 2 | 2 - 4 6 4 - 2 - | #7, - 2 - 5, - . ."),
        chordPart(pulseBass(0.26f, 650.0f), 2, "0 - - 2 0 - 3 -"),
        chordPart(pad(0.05f, 900.0f, 0.3f), 3, "1 - - - - - - -", 0.5f, 0.95f),
        melody(bubble, 6, ". . . 5 . . . . | . . . . . 1' . 3 | . . 5 . . . . . | . . . . 2 . . .",
               0.5f),
        drum(kick(0.36f), 33, 0.1f, "x......x..x....."),
        drum(snare(0.12f, 2500.0f), 60, 0.05f, "........x......."),
        drum(hat(0.045f, 0.3f), 60, 0.01f, "..x...x...x...xx"),
    };
    s.echo = {0.75f, 0.25f, 0.15f, true};
    s.loudness = 0.16f;
    return s;
}

Song cave() {
    Song s;
    s.name = "bgm_cave";
    s.bpm = 100;
    s.key = 4; // E minor
    s.scale = kMinor;
    s.bars = 8;
    s.chords = "1 7 6 7 | 1 7 6 5M";
    Tone drip;
    drip.wave = Wave::Sine;
    drip.env = {0.001f, 0.05f, 0.0f, 0.04f};
    drip.gain = 0.08f;
    drip.pan = -0.5f;
    drip.pitchDrop = -14.0f;
    drip.pitchDropTime = 0.015f;
    // The #7 in the last bar is D sharp, the third of the 5M chord under it. The drip's gate of
    // 0.3 cuts its rare notes short, and the arpeggio uses 16 steps of 0.25 beats to fill its bar.
    s.parts = {
        melody(flute(0.20f), 5,
               "5 - - - 3 - - - | 4 - - - 2 - - - | 3 - - - 1 - 6, - | 2 - - - - - . . |"
               "5 - - - 1' - 7 - | 4 - - - 2 - 4 - | 6 - 5 - 3 - - - | 2 - - - #7, - - -"),
        chordPart(arp(0.25f, 0.07f, 0.45f), 4, "0 . 2 . 3 . 2 . 1 . 2 . 4 . 2 .", 0.25f, 0.7f),
        chordPart(bass(0.32f), 2, "0 - - - 2 - - -"),
        melody(drip, 7, ". . . . . . 5 . | . . . . . . . . | . . 1 . . . . . | . . . . . 3 . .",
               0.3f),
        drum(kick(0.32f), 34, 0.1f, "x.........x....."),
        drum(snare(0.10f, 3000.0f), 60, 0.05f, "........x......."),
    };
    // The second and third values are the highest of all the tracks' echoes, so other songs'
    // settings are no guide here.
    s.echo = {0.75f, 0.45f, 0.38f, true};
    s.loudness = 0.15f;
    return s;
}

Song desert() {
    Song s;
    s.name = "bgm_desert";
    s.bpm = 116;
    s.key = 4; // E phrygian dominant
    // The scale itself holds the raised third, G sharp over E, so neither tune nor chords need
    // accidentals. Changing the scale would alter every 3 in the song.
    s.scale = kPhrygianDominant;
    s.bars = 8;
    s.chords = "1 1 2 1 | 7 2 2 1";
    Tone reed = lead(0.125f, 0.19f, -0.1f);
    reed.vibratoDepth = 0.3f;
    reed.vibratoRate = 6.5f;
    // Two pads hold different chord tones, 0 and 2, on opposite sides. The toms take the place of
    // kick and snare: a low one at 45 for the beat, a high one at 64 for the answers.
    s.parts = {
        melody(reed, 5,
               "1 - 2 3 5 - 3 2 | 3 4 5 - 3 2 1 - | 2 - 4 2 6 - 4 2 | 1 - 3 5 3 - 2 1 |"
               "7, - 2 4 2 - 1 7, | 2 - 3 4 6 - 5 4 | 6 - 4 - 2 - 1 7, | 1 - - - . 5, 7, 1"),
        chordPart(pad(0.05f, 1200.0f, 0.35f), 3, "0 - - - - - - -", 0.5f, 0.95f),
        chordPart(pad(0.04f, 1200.0f, -0.35f), 3, "2 - - - - - - -", 0.5f, 0.95f),
        chordPart(bass(0.34f), 2, "0 - . 0 2 - 0 -"),
        drum(tom(0.36f, -0.1f), 45, 0.08f, "x.....x...x....."),
        drum(tom(0.20f, 0.3f), 64, 0.04f, "...x.x...x..x.x."),
        drum(hat(0.05f, -0.3f), 60, 0.01f, "xoxoxoxoxoxoxoxo"),
    };
    s.echo = {0.5f, 0.2f, 0.12f, true};
    return s;
}

Song snow() {
    Song s;
    s.name = "bgm_snow";
    s.bpm = 108;
    s.key = 5; // F major
    s.bars = 8;
    s.chords = "1 3 4 4m | 1 6 2 5";
    // Softened from the lead by a slower attack, a longer release and a cutoff of 2600 in place of
    // 7000.
    Tone soft = lead(0.5f, 0.17f, -0.2f);
    soft.lowpassHz = 2600.0f;
    soft.env = {0.012f, 0.3f, 0.6f, 0.12f};
    // The b6 in bar 4 is D flat, the note that makes the 4m chord minor in F major; tune and chord
    // have to change together. The bells run in steps of 0.25 beats, so their pattern needs 16
    // entries.
    s.parts = {
        melody(soft, 5,
               "3 - - 2 1 - 5, - | 3 - 2 3 5 - - - | 4 - - 6 1' - - - | 1' - - b6 4 - - - |"
               "5 - - 3 1 - 3 5 | 6 - 5 6 1' - - - | 2' - 1' 6 4 - 2 - | 7, - 2 - 5 - - ."),
        chordPart(bell(0.07f, 0.45f), 5, "0 1 2 3 4 3 2 1 0 1 2 3 5 3 2 1", 0.25f, 0.5f),
        chordPart(bass(0.30f), 2, "0 - - - 2 - - -"),
        drum(kick(0.30f), 36, 0.08f, "x.......x......."),
        drum(snare(0.09f, 3500.0f), 60, 0.05f, "....x.......x..."),
        drum(hat(0.05f, 0.35f, true), 60, 0.015f, "x.xxx.xxx.xxx.xx"),
    };
    s.echo = {0.75f, 0.3f, 0.18f, true};
    s.loudness = 0.16f;
    return s;
}

Song volcano() {
    Song s;
    s.name = "bgm_volcano";
    s.bpm = 160;
    s.key = 2; // D minor
    s.scale = kMinor;
    s.bars = 16;
    s.chords = "1 1 6 7 | 1 1 6 7 | 4 4 1 1 | 6 7 5M 5M";
    // Two basses share the same chords: the pulse at octave 2 jumps to chord tone 3 on steps 3, 6
    // and 8, while the triangle at octave 1 repeats the lowest tone on each step. In bars 15 and
    // 16 the tune's #7, C sharp in D minor, matches the 5M chord.
    s.parts = {
        melody(lead(0.5f, 0.17f), 5,
               "1 - 1 2 3 - 2 1 | 5 - - 4 3 - 2 - | 3 - 3 4 6 - 4 3 | 2 - 1 7, 7, - 2 - |"
               "1 - 1 2 3 - 2 1 | 5 - - 6 5 - 3 - | 6 - 5 4 3 - 4 - | 2 - - - 7, - . . |"
               "4 - 4 5 6 - 5 4 | 1' - - 7 6 - 5 - | 3 - 3 4 5 - 4 3 | 1' - - - 5 - - - |"
               "6 - 6 5 3 - 1 - | 7, - 7, 1 2 - - - | #7, - 2 - 5, - #7, - | 5 - - - #7, - . ."),
        chordPart(arp(0.125f, 0.085f, 0.4f), 4, "0 2 3 2 0 2 3 2", 0.5f, 0.5f),
        chordPart(pulseBass(0.18f, 1500.0f), 2, "0 0 3 0 0 3 0 3", 0.5f, 0.55f),
        chordPart(bass(0.26f), 1, "0 0 0 0 0 0 0 0", 0.5f, 0.7f),
        drum(kick(0.34f), 36, 0.08f, "x...x...x...x.x."),
        drum(snare(0.17f), 60, 0.05f, "....x.......x..x"),
        drum(hat(0.05f), 60, 0.01f, "xoxoxoxoxoxoxoxo"),
    };
    s.loudness = 0.19f;
    return s;
}

Song forest() {
    Song s;
    s.name = "bgm_forest";
    s.bpm = 96;
    s.key = 2; // D dorian
    // Dorian keeps the sixth raised, B natural over D, so chord 4 is major although the key sounds
    // minor. The tune leans on that 6 in bar 2.
    s.scale = kDorian;
    s.bars = 8;
    s.chords = "1 4 1 4 | 3 7 4 5";
    // Three pads spread one chord across the stereo field, a tone each: 0 on the left, 1 on the
    // right, 2 in the middle, with falling gains. Together they reach 0.12, so raise them as a
    // group.
    s.parts = {
        melody(flute(0.22f), 5,
               "1 - - 3 5 - - 4 | 4 - 6 - 1' - 6 - | 3 - 1 - 5, - 6, - | 6, - - - 1 - 2 - |"
               "3 - - 5 7 - 5 3 | 7 - - 6 7 - 2 - | 4 - 6 5 4 - 2 - | 5 - - - 2 - 1 -"),
        chordPart(pad(0.045f, 800.0f, -0.4f), 3, "0 - - - - - - -", 0.5f, 0.95f),
        chordPart(pad(0.04f, 800.0f, 0.4f), 3, "1 - - - - - - -", 0.5f, 0.95f),
        chordPart(pad(0.035f, 800.0f, 0.0f), 3, "2 - - - - - - -", 0.5f, 0.95f),
        chordPart(bass(0.30f), 2, "0 - - 0 2 - - -"),
        drum(tom(0.28f, -0.2f), 43, 0.08f, "x.....x...x....."),
        drum(hat(0.04f, 0.3f), 60, 0.012f, "..x...x...x...xo"),
    };
    s.echo = {0.5f, 0.32f, 0.22f, true};
    s.loudness = 0.15f;
    return s;
}

Song castle() {
    Song s;
    s.name = "bgm_castle";
    s.bpm = 112;
    // Keys count semitones above C, so at octave 4 the tonic lies 10 above that octave's C, only
    // two semitones below the meadow's at octave 5. Moving the tune to octave 5 would make it much
    // higher than the others.
    s.key = 10; // B-flat major
    s.bars = 16;
    s.chords = "1 4 1 5 | 1 4 5 1 | 6 3 4 1 | 2 5 1 5";
    // Rests between the notes, and the short gate of the offbeat chords, give the march its
    // detached step: bass on the beats, chords between them.
    s.parts = {
        melody(lead(0.25f, 0.19f), 4,
               "1 - 1 1 3 - 5 - | 4 - 6 - 1' - 6 - | 5 - 3 1 3 - 5 - | 2 - 7, 5, 2 - - . |"
               "1 - 1 1 3 - 5 - | 6 - 4 6 1' - 2' - | 2' - 7 - 5 - 7 - | 1' - - - 1 - . . |"
               "6 - - 5 6 - 1' - | 7 - - 6 5 - 3 - | 4 - 6 - 1' - 6 - | 5 - 3 - 1 - - . |"
               "2 - 4 - 6 - 4 - | 5 - 7 - 2' - 7 - | 1' - 5 - 3 - 5 - | 2' - - - 7 - 5 -",
               0.8f),
        chordPart(arp(0.125f, 0.1f, 0.35f), 4, ". 1 . 2 . 1 . 2", 0.5f, 0.4f),
        chordPart(bass(0.34f), 2, "0 . 2 . 0 . 2 ."),
        drum(kick(0.36f), 36, 0.09f, "x.......x......."),
        drum(snare(0.15f), 60, 0.04f, "x..x....x..x.xxx"),
        drum(hat(0.05f, 0.25f, true), 60, 0.02f, "x...x...x...x..."),
    };
    return s;
}

Song home() {
    Song s;
    s.name = "bgm_home";
    s.bpm = 120;
    s.key = 7; // G major
    s.bars = 8;
    s.chords = "1 6 4 5 | 1 6 2 5";
    // The lead with a rounder duty and its cutoff lowered to 3800; its vibrato is kept.
    Tone warm = lead(0.5f, 0.18f);
    warm.lowpassHz = 3800.0f;
    s.parts = {
        melody(warm, 4,
               "5 - 3 - 1 - 3 5 | 6 - 5 - 3 - - - | 4 - 6 - 1' - 6 4 | 5 - 4 3 2 - - - |"
               "1' - 7 6 5 - 3 - | 6 - 5 6 1' - 6 - | 2 - 4 6 2' - 6 - | 7 - - - 5 - . ."),
        chordPart(arp(0.125f, 0.09f), 4, "0 1 2 1 3 1 2 1"),
        chordPart(bass(0.32f), 2, "0 - 2 - 3 - 2 -"),
        drum(kick(0.34f), 36, 0.09f, "x.......x.x....."),
        drum(snare(0.10f, 4000.0f), 60, 0.03f, "....x.......x..."),
        drum(hat(0.05f), 60, 0.01f, "..x...x...x...x."),
    };
    return s;
}

Song credits() {
    Song s;
    s.name = "bgm_credits";
    s.bpm = 88;
    s.key = 2; // D major
    s.bars = 8;
    s.chords = "1 5 6 3 | 4 1 4 5";
    // The sparsest drums of the set: one kick at the start of each bar, offbeat hats and no snare,
    // so the bells and bass carry the pulse.
    s.parts = {
        melody(flute(0.22f), 5,
               "3 - - 2 1 - - - | 2 - - 1 7, - - - | 1 - - 7, 6, - 1 - | 7, - - - 5, - - - |"
               "6, - 1 - 4 - 3 - | 3 - 2 - 1 - 5 - | 6 - 5 - 4 - 3 - | 2 - - - 5, - 7, -"),
        chordPart(bell(0.06f, 0.4f), 4, "0 1 2 3 4 3 2 1", 0.5f, 0.6f),
        chordPart(pad(0.04f, 1400.0f, -0.3f), 3, "1 - - - - - - -", 0.5f, 0.95f),
        chordPart(bass(0.30f), 2, "0 - - - 2 - - -"),
        drum(kick(0.26f), 36, 0.08f, "x..............."),
        drum(hat(0.035f), 60, 0.01f, "..x...x...x...x."),
    };
    s.echo = {0.5f, 0.25f, 0.15f, true};
    s.loudness = 0.15f;
    return s;
}

} // namespace

const std::vector<Song>& musicTracks() {
    // Built on the first call and kept until the program ends, so callers may hold references to
    // the songs. Later calls return the same list. A new song has to be added here as well as
    // written above.
    static const std::vector<Song> tracks = {meadow(),  swamp(),  cave(),   desert(), snow(),
                                             volcano(), forest(), castle(), home(),   credits()};
    return tracks;
}

} // namespace content::sound
