// Keeps the capsule of the run being played (engine/platform/RunCapsule.h): from the moment the
// run scene is set up for a new run to the frame the run ends (game over). At the set-up it gives
// the run a random source of its own (a fresh seed, recorded) and notes the state and the clock
// the run starts from; then every input the app receives, counted from the run's first frame.
// The next map of the same run goes on in the same capsule.
//
// For a replay (partyline-verify) it works the other way round: the next run scene starts from
// the capsule's state, seed and clock instead.
#pragma once

#include "engine/platform/RunCapsule.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace eng {
class App;
}

namespace RunCapsuleRecorder {

/// Listens to the app's inputs and watches for the end of a run (once, after the app exists).
void attach(eng::App& app);
/// The run scene is being built: a new run begins here unless it is the next map of one.
/// Call first thing, before the scene's objects.
void beginRunScene();
/// Marks the capsules recorded from now on as the demo's.
void setDemo(bool demo);
/// The capsule of the last run that ended, as bytes, or nullptr (no run has ended yet).
const std::vector<uint8_t>* lastCapsule();

/// The next run scene replays `capsule`; false with `error` set when its start state cannot be
/// restored.
bool replay(const eng::RunCapsule& capsule, std::string* error);
/// Frames from the replayed run's first frame to the one its end was seen after, once it ended.
std::optional<int64_t> replayEndedAfter();
/// A digest of the end of a run: the game state and the place of every object of the open scenes.
uint64_t endDigest();
/// The end digest of the replayed run, once it ended.
uint64_t replayEndDigest();
/// Forgets every run (tests).
void reset();

} // namespace RunCapsuleRecorder
