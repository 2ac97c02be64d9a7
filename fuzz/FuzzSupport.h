// What every fuzz target shares: a failed property ends the run as a crash (so libFuzzer keeps the
// input), and the engine's log is kept quiet and short, since every input runs in one process.
#pragma once

#include "engine/core/Log.h"

#include <cstdlib>

namespace fuzzsupport {

inline void check(bool ok) {
    if (!ok) std::abort();
}

/// Call at the start of every input: no echo of the log, and no capture growing across inputs.
inline void quietLog() {
    static const bool once = [] {
        eng::Log::setEchoEnabled(false);
        return true;
    }();
    (void)once;
    eng::Log::clearCapture();
}

} // namespace fuzzsupport
