// The party's small effects: the dust a running character kicks up, and the puffs of a take-off
// and of a landing. Short, pale and low, so they never hide the party.
#pragma once

namespace eng {
class GameObject;
struct Template;
} // namespace eng

namespace content::characters {

/// Makes `obj` (a character's "RunEffect" child) emit running dust while it is active.
void addRunDust(eng::GameObject& obj);

/// "Party_JumpUpEffect": a ring of puffs where a leader takes off; removes itself once played.
const eng::Template* jumpUpEffect();
/// "Party_JumpDownEffect": puffs spreading along the floor where a leader lands.
const eng::Template* jumpDownEffect();

/// Registers the effect templates as resources.
void registerEffects();

} // namespace content::characters
