// What the service needs to know besides its store: the record classes, the password hashing
// limits, query and log-in limits, a clock, and where its diagnostics go.
#pragma once

#include "backend/Schema.h"
#include "backend/auth/PasswordHasher.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

struct LoginThrottlePolicy {
    /// Failed log-ins of one user name that cost nothing.
    int freeFailures = 5;
    /// Each failure beyond those locks the name for this long, doubled per further failure...
    int64_t firstDelayMs = 1000;
    /// ... up to this.
    int64_t maxDelayMs = 5 * 60 * 1000;
    /// A name whose last failure is older than this starts again from zero.
    int64_t forgetAfterMs = 15 * 60 * 1000;
};

/// Plays a save's replay and checks it against the record's fields (see ReplayVerifier). Empty:
/// replays are not verified (the embedded offline board, a development service).
using ReplayCheckFn = std::function<std::optional<eng::net::Error>(
    const ClassSpec& cls, const eng::net::Fields& fields,
    const std::optional<std::string>& replay)>;

struct ServiceSettings {
    ReplayCheckFn replayCheck;
    Schema schema = Schema::defaults();
    PasswordHashing passwordHashing = PasswordHashing::Interactive;
    int defaultFindLimit = 100;
    int maxFindLimit = 100;
    /// Records kept in memory for the board's reads (the top, recent windows, records read or
    /// saved by id); a few hundred bytes each. 0: none.
    size_t recordCacheEntries = 100000;
    int64_t sessionLifetimeMs = int64_t(365) * 24 * 3600 * 1000;
    LoginThrottlePolicy loginThrottle;
    /// How long change log entries are kept for other processes to catch up.
    int64_t changeRetentionMs = 60 * 60 * 1000;
    /// Milliseconds since the Unix epoch; empty: the system clock.
    std::function<int64_t()> clock;
    /// Receives the service's diagnostics (storage failures); may be called from any thread.
    /// Empty: dropped. Secrets never reach it.
    std::function<void(eng::LogLevel, std::string_view)> log;
};

} // namespace backend
