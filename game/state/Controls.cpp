#include "game/state/Controls.h"

#include "engine/platform/Input.h"

namespace controls {

using eng::Input;
using eng::Key;
using eng::PadButton;

namespace {

// N and M are the keys the game was first played with (the on-screen buttons press them); the
// others are the ones a newcomer reaches for first.
constexpr Key kJumpKeys[] = {Key::N, Key::Space, Key::Up, Key::W};
constexpr Key kAttackKeys[] = {Key::M, Key::X, Key::J};
constexpr Key kMagicKeys[] = {Key::B, Key::LeftShift, Key::RightShift};
constexpr Key kPauseKeys[] = {Key::Escape, Key::P};

template <size_t N> bool anyDown(const Key (&keys)[N]) {
    for (Key k : keys)
        if (Input::keyDown(k)) return true;
    return false;
}

} // namespace

bool jumpPressed() {
    return anyDown(kJumpKeys) || Input::padDown(PadButton::A);
}

bool attackPressed() {
    return anyDown(kAttackKeys) || Input::padDown(PadButton::X) || Input::padDown(PadButton::B);
}

bool magicPressed() {
    return anyDown(kMagicKeys) || Input::padDown(PadButton::Y) ||
           Input::padDown(PadButton::LeftShoulder) || Input::padDown(PadButton::RightShoulder);
}

bool pausePressed() {
    return anyDown(kPauseKeys) || Input::padDown(PadButton::Start);
}

} // namespace controls
