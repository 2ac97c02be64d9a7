#include "game/state/Controls.h"

#include "engine/platform/Input.h"

namespace controls {

using eng::Input;
using eng::Key;
using eng::PadButton;

bool jumpPressed() {
    return Input::keyDown(Key::N) || Input::padDown(PadButton::A);
}

bool attackPressed() {
    return Input::keyDown(Key::M) || Input::padDown(PadButton::X) || Input::padDown(PadButton::B);
}

bool magicPressed() {
    return Input::padDown(PadButton::Y) || Input::padDown(PadButton::LeftShoulder) ||
           Input::padDown(PadButton::RightShoulder);
}

bool pausePressed() {
    return Input::padDown(PadButton::Start);
}

} // namespace controls
