// What the player's presses mean in a run, from the keyboard and from a game pad: one place for
// every control, so the party, the touch buttons' flash and the pause all agree.
#pragma once

namespace controls {

/// Jump (and double jump): N; the pad's A (bottom face button).
bool jumpPressed();
/// Attack: M; the pad's X or B.
bool attackPressed();
/// The magical power, when the gauge is full: the pad's Y or either shoulder.
bool magicPressed();
/// Pause and resume: the pad's Start.
bool pausePressed();

} // namespace controls
