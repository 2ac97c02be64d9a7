// Input scripts: the text form of everything a player does, one event per line, used by tests,
// benchmarks, replays (--input) and written by the recorder (--record).
//
//   FRAME key KEYNAME                    (Input::keyName: N, SPACE, LEFT, F11, 0, KP_PLUS...)
//   FRAME pad BUTTON                     (Input::padName: A, B, X, Y, START, UP, LEFT_SHOULDER...)
//   FRAME tap OBJECTNAME
//   FRAME drag OBJECTNAME DX DY FRAMES
//   FRAME wheel OBJECTNAME NOTCHES       (a mouse wheel over a scroll view; > 0 towards the player)
//   FRAME background
//   FRAME foreground
//   FRAME text OBJECTNAME TEXT...        (the rest of the line, UTF-8)
//   # comment                            (also after an event)
//
// A recording starts with its set-up on comment lines, "# KEY VALUE" before the first event:
//   # seed N            the random source's seed
//   # build VERSION     the simulation version that recorded it (see BuildInfo.h)
//   # setup demo|player the demo's own set-up (--autoplay) or the player's progress
//   # scene NAME        the first scene
// and ends with "# end FRAME", the frame count at which the recorded session stopped.
//
// Names may be written in double quotes when they hold spaces.
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Input.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct ScriptEvent {
    enum class Kind { Key, Pad, Tap, Drag, Wheel, Background, Foreground, Text } kind = Kind::Key;
    int64_t frame = 0;
    Key key = Key::N;
    PadButton pad = PadButton::A;
    std::string name;
    Vec2 delta;
    int frames = 0;
    int notches = 0; // wheel
    std::string text;
    int line = 0;
};

class InputScript {
public:
    /// Parses a whole script. On the first bad line returns nullopt and sets `error` to
    /// "line N: what is wrong".
    static std::optional<InputScript> parse(const std::string& text, std::string* error);
    static std::optional<InputScript> load(const std::string& path, std::string* error);

    const std::vector<ScriptEvent>& events() const { return events_; }
    /// Last frame that holds an event (-1 when empty).
    int64_t lastFrame() const;
    /// Seed written on a "# seed N" comment line, when there is one.
    std::optional<uint64_t> seed() const { return seed_; }
    /// The frame count of an "# end N" line: where the recorded session stopped.
    std::optional<int64_t> endFrame() const { return endFrame_; }
    /// The value of a "# KEY VALUE" line before the first event (KEY: lowercase letters and '-').
    std::optional<std::string> header(const std::string& key) const {
        auto it = header_.find(key);
        return it == header_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    /// Formats one event as a script line (the recorder's output).
    static std::string format(const ScriptEvent& e);

private:
    std::vector<ScriptEvent> events_; // sorted by frame, file order within a frame
    std::optional<uint64_t> seed_;
    std::optional<int64_t> endFrame_;
    std::map<std::string, std::string> header_;
};

} // namespace eng
