/*
 * Keeps one fixed key table per action; the span getters hand out views of these tables and the
 * pressed checks scan the same ones, so a key added to a table reaches both.
 */
#include "game/PlayKeys.h"

#include <algorithm>

namespace playkeys {

namespace {

constexpr eng::Key kJump[] = {eng::Key::N, eng::Key::Space, eng::Key::Up, eng::Key::W};
constexpr eng::Key kAttack[] = {eng::Key::M, eng::Key::X, eng::Key::J};
constexpr eng::Key kMagic[] = {eng::Key::B, eng::Key::LeftShift, eng::Key::RightShift};
constexpr eng::Key kPause[] = {eng::Key::Escape, eng::Key::P};

bool anyDown(std::span<const eng::Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [](eng::Key k) { return eng::Input::keyDown(k); });
}

} // namespace

// The span views a table with static storage, so a caller may keep it.
std::span<const eng::Key> jumpKeys() {
    return kJump;
}
std::span<const eng::Key> attackKeys() {
    return kAttack;
}
std::span<const eng::Key> magicKeys() {
    return kMagic;
}
std::span<const eng::Key> pauseKeys() {
    return kPause;
}

bool jumpPressed() {
    return anyDown(kJump);
}
bool attackPressed() {
    return anyDown(kAttack);
}
bool magicPressed() {
    return anyDown(kMagic);
}
bool pausePressed() {
    return anyDown(kPause);
}

} // namespace playkeys
