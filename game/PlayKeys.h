// The keyboard's play keys. Each action has the key the game was first played with (N jumps,
// M attacks, as the on-screen buttons press them) and the keys a newcomer reaches for first.
#pragma once

#include "engine/platform/Input.h"

#include <span>

namespace playkeys {

/// Jump (again in the air for the double jump): N, Space, Up, W.
std::span<const eng::Key> jumpKeys();
/// Attack: M, X, J.
std::span<const eng::Key> attackKeys();
/// Magical mode, when the gauge is full: B, either Shift.
std::span<const eng::Key> magicKeys();
/// Pause and resume: Escape, P.
std::span<const eng::Key> pauseKeys();

/// True when one of the action's keys went down in this frame (several at once count once).
bool jumpPressed();
bool attackPressed();
bool magicPressed();
bool pausePressed();

} // namespace playkeys
