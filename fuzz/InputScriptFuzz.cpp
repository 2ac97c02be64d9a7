// libFuzzer target for input scripts (--input, the recorder's files, replays): any text through
// the parser. Besides "no crash, no sanitizer report", what the recorder writes of a parsed event
// must parse back to the same line, so a recording replays as it was made.
#include "engine/platform/InputScript.h"
#include "fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using fuzzsupport::check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<eng::InputScript> script = eng::InputScript::parse(text, &error);
    if (!script) {
        check(!error.empty());
        return 0;
    }
    int64_t previous = INT64_MIN;
    for (const eng::ScriptEvent& e : script->events()) {
        check(e.frame >= previous);
        previous = e.frame;
        // A carriage return that ends a line is the line's end (scripts written on Windows), so
        // no line can carry a text that ends in one; typed text never holds control characters.
        if (e.kind == eng::ScriptEvent::Kind::Text && !e.text.empty() && e.text.back() == '\r')
            continue;
        std::string line = eng::InputScript::format(e);
        std::optional<eng::InputScript> again = eng::InputScript::parse(line + "\n", &error);
        check(again && again->events().size() == 1);
        const eng::ScriptEvent& back = again->events()[0];
        check(back.kind == e.kind && back.frame == e.frame);
        check(eng::InputScript::format(back) == line);
    }
    check(script->lastFrame() == (script->events().empty() ? -1 : previous));
    return 0;
}
