// libFuzzer target for the run capsule reader (what partyline-verify reads from a score sent to
// the service, so from anyone): the bytes as a whole capsule, and the same bytes as the body of
// one (wrapped in the header and compressed here), since random bytes rarely inflate. A capsule
// that reads is then taken as far as the verifier takes it before it plays: its start state is
// put back into the game state and its inputs become an input script.
//
// Besides "no crash, no sanitizer report" it checks that what reads writes back and reads again
// unchanged, that a start state that is put back is captured as the same bytes, and that the
// script holds exactly the capsule's inputs (no name can smuggle in a line of its own).
#include "engine/platform/Deflate.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/RunCapsule.h"
#include "fuzz/FuzzSupport.h"
#include "game/state/RunStartState.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using fuzzsupport::check;

void exercise(const std::vector<uint8_t>& bytes) {
    std::string error;
    std::optional<eng::RunCapsule> capsule = eng::RunCapsule::decode(bytes, &error);
    if (!capsule) {
        check(error.rfind("malformed: ", 0) == 0);
        return;
    }
    check(capsule->frames >= 0 && capsule->frames <= eng::RunCapsule::kMaxFrames);
    check(capsule->events.size() <= eng::RunCapsule::kMaxEvents);

    // Written again, it reads as the same capsule (the writer may refuse a capsule whose body
    // compresses worse here than it was given, nothing else).
    std::vector<uint8_t> again = capsule->encode();
    if (!again.empty()) {
        std::optional<eng::RunCapsule> reread = eng::RunCapsule::decode(again, &error);
        check(reread && *reread == *capsule);
    }

    if (RunStartState::restore(capsule->startState, &error))
        check(RunStartState::capture() == capsule->startState);

    std::optional<eng::InputScript> script =
        eng::InputScript::parse(capsule->inputScript(), &error);
    check(script && script->events().size() == capsule->events.size());
    for (size_t i = 0; i < capsule->events.size(); ++i) {
        const eng::CapsuleEvent& c = capsule->events[i];
        const eng::ScriptEvent& s = script->events()[i];
        check(s.frame == c.frame);
        switch (c.kind) {
        case eng::CapsuleEvent::Kind::Key:
            check(s.kind == eng::ScriptEvent::Kind::Key && eng::Input::keyName(s.key) == c.name);
            break;
        case eng::CapsuleEvent::Kind::Tap:
            check(s.kind == eng::ScriptEvent::Kind::Tap && s.name == c.name);
            break;
        case eng::CapsuleEvent::Kind::Pad:
            check(s.kind == eng::ScriptEvent::Kind::Pad && eng::Input::padName(s.pad) == c.name);
            break;
        case eng::CapsuleEvent::Kind::Background:
            check(s.kind == eng::ScriptEvent::Kind::Background);
            break;
        case eng::CapsuleEvent::Kind::Foreground:
            check(s.kind == eng::ScriptEvent::Kind::Foreground);
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    std::vector<uint8_t> bytes(data, data + size);
    exercise(bytes);

    // The same bytes as a capsule's body, behind a header the reader accepts.
    std::vector<uint8_t> packed;
    if (!eng::Deflate::compress(bytes, packed, nullptr)) return 0;
    std::vector<uint8_t> wrapped = {'P', 'L', 'R', 'C', 1};
    const std::string version = "0123456789abcdef";
    wrapped.insert(wrapped.end(), version.begin(), version.end());
    wrapped.insert(wrapped.end(), packed.begin(), packed.end());
    exercise(wrapped);
    return 0;
}
