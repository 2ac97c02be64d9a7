/*
 * Turns a song written as text into the PCM of one loop. renderSong takes each part's notes from
 * partNotes, mixes them into a stereo buffer of songFrames frames, adds the echo and evens out the
 * loudness. partNotes parses the chords and the part's pattern, then walks the song step by step,
 * repeating both lists until the song ends. A token that does not parse is logged and replaced,
 * and the rest of the song still plays.
 */
#include "content/sound/Song.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace content::sound {

namespace {

using eng::synth::Note;

struct Chord {
    int root = 0; // semitones above the key note
    std::array<int, 3> tones{0, 4, 7};
};

enum class StepKind { Note, Hold, Rest };

struct Step {
    StepKind kind = StepKind::Rest;
    int pitch = 0; // melody: semitones above the key note of the part's octave; chords: tone
    int octaves = 0;
    float velocity = 0.8f;
};

constexpr float kNormal = 0.8f, kAccent = 1.0f, kGhost = 0.45f;

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), '|', ' ');
    std::istringstream in(spaced);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

void badToken(const Song& song, size_t part, const std::string& token, const char* why) {
    eng::Log::warning("sound: song '" + song.name + "', part " + std::to_string(part) +
                      ": token '" + token + "' " + why + "; played as a rest");
}

// Parses "#4'", "b7,", "5!", "-", "." (melody) or "2'" (chord tones).
std::optional<Step> parseStep(const std::string& token, bool chordTones, const Scale& scale) {
    Step s;
    if (token == "-") {
        s.kind = StepKind::Hold;
        return s;
    }
    if (token == ".") return s;
    size_t i = 0;
    int accidental = 0;
    if (!chordTones && i < token.size() && (token[i] == '#' || token[i] == 'b')) {
        accidental = token[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= token.size() || token[i] < '0' || token[i] > '9') return std::nullopt;
    int n = token[i++] - '0';
    // Chord tones run from 0 to 5 and degrees from 1 to 7, which keeps n - 1 inside the scale's
    // seven entries.
    if (chordTones ? n > 5 : (n < 1 || n > 7)) return std::nullopt;
    for (; i < token.size(); ++i) {
        char c = token[i];
        if (c == '\'')
            ++s.octaves;
        else if (c == ',')
            --s.octaves;
        else if (c == '!')
            s.velocity = kAccent;
        else if (c == '?')
            s.velocity = kGhost;
        else
            return std::nullopt;
    }
    s.kind = StepKind::Note;
    s.pitch = chordTones ? n : scale[size_t(n - 1)] + accidental;
    return s;
}

std::optional<Chord> parseChord(const std::string& token, const Scale& scale) {
    size_t i = 0;
    int accidental = 0;
    if (i < token.size() && (token[i] == '#' || token[i] == 'b')) {
        accidental = token[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= token.size() || token[i] < '1' || token[i] > '7') return std::nullopt;
    int degree = token[i++] - '1';
    Chord c;
    c.root = scale[size_t(degree)] + accidental;
    // Without a quality letter a plain degree takes its triad from the scale, while a raised or
    // lowered one becomes major: in kMajor "b7" is a major triad on 10.
    char quality = i < token.size() ? token[i++] : (accidental ? 'M' : 's');
    if (i != token.size()) return std::nullopt;
    switch (quality) {
    case 'M':
        c.tones = {0, 4, 7};
        break;
    case 'm':
        c.tones = {0, 3, 7};
        break;
    case 'd':
        c.tones = {0, 3, 6};
        break;
    case 's': {
        // Stacked thirds of the scale.
        auto at = [&](int d) { return scale[size_t(d % 7)] + (d >= 7 ? 12 : 0); };
        // For "7" in kMajor the root is 11, the third scale[1] + 12 = 14 and the fifth scale[3] +
        // 12 = 17, so the tones are {0, 3, 6}. The highest index is 10, so wrapping by one octave
        // is enough.
        c.tones = {0, at(degree + 2) - scale[size_t(degree)],
                   at(degree + 4) - scale[size_t(degree)]};
        break;
    }
    default:
        return std::nullopt;
    }
    // Folds the root into 0..11. One % would keep the minus sign: "b1" gives -1 and ends up as 11.
    c.root = ((c.root % 12) + 12) % 12;
    return c;
}

double secondsPerBeat(const Song& song) {
    return 60.0 / double(song.bpm);
}

double songBeats(const Song& song) {
    return double(song.bars) * song.beatsPerBar;
}

} // namespace

// Eight bars of four beats at 120 bpm are 32 beats of 0.5 s, or 16 s. SoundBank declares the
// clip's length with this same function, so it matches renderSong's buffer.
size_t songFrames(const Song& song) {
    return size_t(
        std::llround(songBeats(song) * secondsPerBeat(song) * eng::AudioClip::kSampleRate));
}

std::vector<Note> partNotes(const Song& song, size_t partIndex) {
    std::vector<Note> notes;
    if (partIndex >= song.parts.size()) return notes;
    const Part& part = song.parts[partIndex];
    if (part.stepBeats <= 0) return notes;

    std::vector<Chord> chords;
    for (const auto& t : words(song.chords)) {
        auto c = parseChord(t, song.scale);
        if (!c) {
            eng::Log::warning("sound: song '" + song.name + "': chord '" + t +
                              "' is not a chord; the key's triad is used");
            c = parseChord("1", song.scale);
        }
        chords.push_back(*c);
    }
    // The list must not be empty, because the chord lookup below takes an index modulo its size.
    if (chords.empty()) chords.push_back(*parseChord("1", song.scale));

    // One parsed step per pattern step.
    std::vector<Step> pattern;
    if (part.kind == Part::Kind::Drums) {
        for (char c : part.pattern) {
            if (c == ' ' || c == '|') continue;
            Step s;
            if (c == 'x' || c == 'X' || c == 'o') {
                s.kind = StepKind::Note;
                s.velocity = c == 'X' ? kAccent : c == 'o' ? kGhost : kNormal;
            } else if (c != '.') {
                badToken(song, partIndex, std::string(1, c), "is not a drum step");
            }
            pattern.push_back(s);
        }
    } else {
        bool chordTones = part.kind == Part::Kind::Chords;
        for (const auto& t : words(part.pattern)) {
            auto s = parseStep(t, chordTones, song.scale);
            if (!s) {
                badToken(song, partIndex, t,
                         chordTones ? "is not a chord tone" : "is not a degree");
                s = Step{};
            }
            pattern.push_back(*s);
        }
    }
    if (pattern.empty()) return notes;

    const double stepSeconds = part.stepBeats * secondsPerBeat(song);
    // The count comes from the song, not the pattern: 32 beats in steps of 0.5 make 64. A pattern
    // that does not divide this evenly is cut off in its last round.
    const auto steps = size_t(std::llround(songBeats(song) / part.stepBeats));
    const int keyNote = 12 * (part.octave + 1) + song.key;

    for (size_t k = 0; k < steps; ++k) {
        const Step& s = pattern[k % pattern.size()];
        if (s.kind != StepKind::Note) continue;
        size_t length = 1;
        // The search for holds runs on into the pattern's next round, so a '-' at its start
        // lengthens the last note of the round before. It stops at the song's end.
        while (k + length < steps && pattern[(k + length) % pattern.size()].kind == StepKind::Hold)
            ++length;
        Note n;
        // Swing moves only the start of odd steps: with steps of 0.25 s and a swing of 0.2, step 1
        // starts at 0.30 s.
        n.start = double(k) * stepSeconds + ((k % 2) ? song.swing * stepSeconds : 0.0);
        n.velocity = s.velocity;
        if (part.kind == Part::Kind::Drums) {
            n.midi = part.drumPitch;
            n.length = part.drumLength;
        } else {
            n.length = double(length) * stepSeconds * part.gate;
            int semis;
            if (part.kind == Part::Kind::Chords) {
                double beat = double(k) * part.stepBeats;
                // The chord is chosen where the note starts, so a held note keeps it across a
                // change. With four beats a chord, beat 6 takes the second one.
                const Chord& c = chords[size_t(beat / song.chordBeats) % chords.size()];
                // Tone 4 splits into 4 % 3 = 1, the third, and 4 / 3 = 1 octave up.
                semis = c.root + c.tones[size_t(s.pitch % 3)] + 12 * (s.pitch / 3);
            } else {
                semis = s.pitch;
            }
            n.midi = float(keyNote + semis + 12 * s.octaves);
        }
        notes.push_back(n);
    }
    return notes;
}

std::vector<int16_t> renderSong(const Song& song) {
    eng::synth::StereoBuffer mix(songFrames(song), true);
    for (size_t p = 0; p < song.parts.size(); ++p) {
        // Seeds depend only on the part and note numbers, so rendering a song again uses the same
        // ones.
        uint32_t seed = uint32_t(p + 1) * 7919u;
        for (const Note& n : partNotes(song, p))
            mix.addNote(song.parts[p].tone, n, seed++);
    }
    if (song.echo.beats > 0 && song.echo.wet > 0)
        mix.addEcho(float(song.echo.beats * secondsPerBeat(song)), song.echo.feedback,
                    song.echo.wet, song.echo.pingPong);
    float rms = mix.rms(), peak = mix.peak();
    // A silent mix would divide by zero here, so it is left alone. With RMS 0.09 and peak 0.8,
    // reaching 0.18 needs a gain of 2, but the peak limits it to 1.15 / 0.8 = 1.44.
    if (rms > 0) {
        // Even loudness from track to track, but never push peaks far into the soft limiter.
        float gain = std::min(song.loudness / rms, 1.15f / peak);
        mix.scale(gain);
    }
    return mix.toPcm();
}

} // namespace content::sound
