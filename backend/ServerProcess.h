// The partyline-server process: options, store, service, HTTP front, housekeeping, and a clean
// stop on SIGTERM or SIGINT.
#pragma once

namespace backend {

class ServerProcess {
public:
    /// Runs until SIGTERM/SIGINT; returns the exit status (0 after a clean stop, 1 when the
    /// service cannot start, 2 for bad options).
    static int run(int argc, const char* const* argv);
};

} // namespace backend
