// The game state a run starts from, as bytes for its capsule: every field of GlobalController
// that a run reads or carries (the chosen character, the roster, the map, speeds, counters, the
// quest), so that a replay begins exactly where the run began. The quest texts are content and
// are not kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RunStartState {

/// The current state as bytes.
std::vector<uint8_t> capture();
/// Puts the state back. False with `error` set when the bytes are not a state this game wrote
/// (wrong length, an array of the wrong size, a value outside its range).
bool restore(const std::vector<uint8_t>& bytes, std::string* error);

} // namespace RunStartState
