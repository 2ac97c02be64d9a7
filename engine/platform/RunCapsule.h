// A run capsule: everything needed to play one run again, headless, to the same end. It holds the
// simulation version that recorded it, whether the demo played it, the seed of the run's own
// random source, the clock as the run began (game time, frame count, the physics accumulator,
// the time scale), the state the run started from (an opaque blob the game writes and reads), and
// every input with its frame counted from the run's first frame, up to the frame the run ended.
// The format is in docs/RunCapsule.md; reading is bounded and refuses anything the game could
// not have written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct CapsuleEvent {
    enum class Kind : uint8_t { Key = 0, Tap = 1, Background = 2, Foreground = 3, Pad = 4 };
    int64_t frame = 0; // counted from the run's first frame
    Kind kind = Kind::Key;
    std::string name; // the key's name ("N"), the pad button's ("A") or the tapped object's name
    bool operator==(const CapsuleEvent&) const = default;
};

struct RunCapsule {
    /// Longest run a capsule may hold: an hour of frames at 60 per second.
    static constexpr int64_t kMaxFrames = 60 * 60 * 60;
    /// Bounds on what a capsule may hold, so that reading one costs little whatever it claims.
    static constexpr size_t kMaxBytes = 256 * 1024;
    static constexpr size_t kMaxInflated = 1024 * 1024;
    static constexpr size_t kMaxStateBytes = 16 * 1024;
    static constexpr size_t kMaxEvents = 200000;
    static constexpr size_t kMaxNameBytes = 64;

    std::string version; // the simulation version (BuildInfo.h) that recorded it
    bool demo = false;
    uint64_t seed = 0;
    double startTime = 0; // game time at the run's first frame
    int64_t startFrameCount = 0;
    double startAccumulator = 0; // physics time carried into the run's first frame
    float startTimeScale = 1;
    std::vector<uint8_t> startState;
    std::vector<CapsuleEvent> events; // in frame order
    int64_t frames = 0;               // the run's length: it ended at the end of this many frames
    /// A digest of the whole end state (game state, every object's place), which a replay must
    /// reach too: a changed input that leaves the score alone still moves something.
    uint64_t endDigest = 0;

    bool operator==(const RunCapsule&) const = default;

    /// The capsule as bytes (magic, format and version in the clear, then raw deflate). Empty when
    /// it cannot be written.
    std::vector<uint8_t> encode() const;
    /// Reads a capsule. nullopt with `error` set ("malformed: ...") when the bytes are not one
    /// this format allows: wrong magic, damaged or oversized compression, a field out of its
    /// bounds, events out of order or past the end, a key or pad button the game has no name for.
    static std::optional<RunCapsule> decode(const std::vector<uint8_t>& bytes, std::string* error);
    /// The inputs as input-script lines (InputScript.h), one per event, for the replay to play.
    std::string inputScript() const;
};

} // namespace eng
