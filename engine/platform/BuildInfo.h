// What this build of the game is, for recordings and run capsules that must replay on the same
// simulation.
#pragma once

namespace eng {

/// A short hash of everything that decides how a run plays (the engine, game and content
/// sources and the physics library's version): two builds with the same value play the same
/// inputs the same way, whatever their build type. Sixteen lowercase hex digits.
const char* simulationVersion();

} // namespace eng
