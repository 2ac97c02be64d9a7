// Runs the game binary (PARTYLINE_BIN) the way automation does: headless, with flags, in a data
// folder of the test's own, and hands back what it printed. Several may run at once.
#pragma once

#include <string>
#include <vector>

namespace test {

struct GameRun {
    int exitCode = -1;
    std::string out; // standard output (the state dump with --dump-state -)
    std::string err; // standard error (log echo, the autoplay summary)
};

/// Runs `partyline` with `args` (the binary's path is added in front) and waits for it.
GameRun runGame(const std::vector<std::string>& args);
/// The same for another of the project's programs (partyline-verify).
GameRun runProgram(const std::string& program, const std::vector<std::string>& args);

/// The JSON object in a run's standard output (the state dump), or an empty string.
std::string dumpedState(const GameRun& run);

} // namespace test
