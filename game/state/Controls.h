// What the player's presses mean in a run, from the keyboard and from a game pad: one place for
// every control, so the party, the touch buttons' flash and the pause all agree.
#pragma once

namespace controls {

/// Jump (and double jump): N, Space, Up or W; the pad's A (bottom face button).
bool jumpPressed();
/// Attack: M, X or J; the pad's X or B.
bool attackPressed();
/// The magical power, when the gauge is full: B or either Shift; the pad's Y or either shoulder.
bool magicPressed();
/// Pause and resume: Escape or P; the pad's Start.
bool pausePressed();

} // namespace controls
