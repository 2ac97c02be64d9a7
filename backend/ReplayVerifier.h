// Plays the replay a save carries with partyline-verify, one program per released game version,
// each run as a child process under a wall-time and a memory limit, a bounded number at once; a
// record is stored only when the replayed run ended where its capsule says, with the fields its
// class has a replay confirm. The service itself links no game code.
#pragma once

#include "backend/Schema.h"
#include "engine/net/Result.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace backend {

struct VerifierSettings {
    /// partyline-verify programs; each is asked its version (--version) at start.
    std::vector<std::string> programs;
    /// Wall time one verification may take before it is stopped and the save refused.
    std::chrono::milliseconds wallTime{10000};
    /// Address-space limit of a verification in bytes (0: none, for sanitizer builds).
    size_t memoryBytes = size_t(1) << 30;
    /// Verifications at once; further saves wait for a free one (up to the wall time).
    int concurrency = 2;
};

class ReplayVerifier {
public:
    /// Fails when a program does not run or does not name its version.
    static eng::net::Result<std::unique_ptr<ReplayVerifier>> create(const VerifierSettings& s);

    /// Checks a save: nothing when it may be stored, else the error to answer (422
    /// replay_invalid, replay_mismatch, replay_unsupported_version; 503 when every
    /// verification slot stayed busy).
    std::optional<eng::net::Error> check(const ClassSpec& cls, const eng::net::Fields& fields,
                                         const std::optional<std::string>& replay);
    /// The game versions it can play, in order.
    std::vector<std::string> versions() const;

private:
    explicit ReplayVerifier(const VerifierSettings& s) : settings_(s) {}
    struct Outcome {
        bool ran = false;
        std::string out;
        std::string why; // when it did not run to its end
        int exitCode = -1;
    };
    Outcome run(const std::string& program, const std::string& capsule);

    VerifierSettings settings_;
    std::map<std::string, std::string> byVersion_;
    std::mutex mutex_;
    std::condition_variable freed_;
    int running_ = 0;
};

} // namespace backend
