// A looping chiptune piece written as text, tracker style, and its rendering into a clip.
//
// A song has a key, a scale, a tempo, a chord progression and parts. Each part is a pattern of
// steps (a step is `stepBeats` beats long) that repeats until the song ends:
//
//   Melody parts: tokens separated by spaces, one a step. A scale degree 1-7, optionally with
//     '#' or 'b' before it (a semitone up or down) and any number of '\'' (an octave up) or ','
//     (an octave down) after it; '-' holds the note before; '.' is a rest. A trailing '!' accents
//     a note, '?' makes it a ghost note.
//   Chord parts: the same, but the numbers 0-5 pick a tone of the chord of the moment (0 root,
//     1 third, 2 fifth, 3-5 the same an octave up).
//   Drum parts: one character a step, spaces and '|' ignored: 'x' a hit, 'X' an accent, 'o' a
//     ghost, '.' nothing. The part's tone and `drumPitch` make the drum.
//
// The chord progression is a token per `chordBeats` beats: a degree (with '#'/'b' before it),
// triads built from the scale unless 'M' (major), 'm' (minor) or 'd' (diminished) follows.
// '|' may separate bars anywhere for the reader.
//
// Rendering wraps at the loop point: release tails and echoes of the last bar continue at the
// beginning, so the loop joins without a seam.
#pragma once

#include "engine/audio/Synth.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace content::sound {

/// Semitones of the seven degrees above the key note.
using Scale = std::array<int, 7>;
inline constexpr Scale kMajor{0, 2, 4, 5, 7, 9, 11};
inline constexpr Scale kMinor{0, 2, 3, 5, 7, 8, 10};
inline constexpr Scale kDorian{0, 2, 3, 5, 7, 9, 10};
inline constexpr Scale kPhrygianDominant{0, 1, 4, 5, 7, 8, 10};

struct Part {
    enum class Kind { Melody, Chords, Drums };
    Kind kind = Kind::Melody;
    eng::synth::Tone tone;
    std::string pattern;
    float stepBeats = 0.5f;
    /// Octave of the key note for degree 1 (4: the octave of middle C).
    int octave = 4;
    /// Share of a note's steps that it is held before its release.
    float gate = 0.9f;
    /// Drums: the pitch of the hit (MIDI) and how long it is held, in seconds.
    float drumPitch = 60.0f;
    float drumLength = 0.05f;
};

struct Echo {
    float beats = 0;
    float feedback = 0;
    float wet = 0;
    bool pingPong = true;
};

struct Song {
    std::string name;
    float bpm = 120;
    /// Key note: 0 = C ... 11 = B.
    int key = 0;
    Scale scale = kMajor;
    int bars = 8;
    int beatsPerBar = 4;
    /// Delays every second step by this share of a step (0: straight).
    float swing = 0;
    std::string chords;
    float chordBeats = 4;
    std::vector<Part> parts;
    Echo echo;
    /// Loudness the mix is brought to (RMS of full scale).
    float loudness = 0.18f;
};

/// Frames of one loop of the song.
size_t songFrames(const Song& song);
/// The notes of one part over the whole loop. Bad tokens are logged (with the song, part and
/// token) and played as rests.
std::vector<eng::synth::Note> partNotes(const Song& song, size_t partIndex);
/// One loop of the song as 16-bit interleaved stereo at the clip rate.
std::vector<int16_t> renderSong(const Song& song);

} // namespace content::sound
