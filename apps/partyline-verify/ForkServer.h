// The pre-booted verifier: a program that has loaded and booted once serves checks on a Unix
// socket, each in a child forked from it for that one capsule, so that a check pays neither the
// program's loading nor the game's boot. A child is never reused and the booted parent never
// plays: whatever a capsule does ends with its child. docs/RunCapsule.md gives the protocol.
//
// Knows nothing of the game: partyline-verify passes the play, tests a stand-in's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace verifyserve {

struct Limits {
    /// Address space of a child in bytes (0: none, for sanitizer builds).
    uint64_t memoryBytes = 0;
    /// Wall time of a child before it is killed.
    int64_t wallMs = 10000;
    /// Longest capsule read; one byte more is passed on, for the play to refuse as too large.
    size_t maxCapsuleBytes = 256 * 1024;
};

/// Reads `--wall-ms N`, `--memory-bytes N` from args[first..]; false on anything else.
bool parseLimits(const std::vector<std::string>& args, size_t first, Limits* out,
                 std::string* error);

/// Runs in a fresh child, with standard output the check's answer: plays `capsule`, prints the
/// verdict and returns the exit code.
using Play = std::function<int(const std::vector<uint8_t>& capsule)>;
/// In the parent, after a child is gone (its exit written back), to clear what it left.
using Reaped = std::function<void(pid_t child)>;

/// Writes `readyLine` on `control`, then serves requests on it until it closes; returns the
/// program's exit code. Every child still running then is killed first.
int serve(int control, const Limits& limits, const std::string& readyLine, const Play& play,
          const Reaped& reaped);

} // namespace verifyserve
