// Plays the replay a save carries with partyline-verify, one program per released game version,
// each run as a child process under a wall-time and a memory limit, a bounded number at once; a
// record is stored only when the replayed run ended where its capsule says, with the fields its
// class has a replay confirm. The service itself links no game code.
//
// Each program is started once and booted (partyline-verify --serve): a check is then a child
// forked from that booted process, which pays neither the program's loading nor the game's boot.
// A program that cannot serve so (an older verifier) is started afresh for each check, as is any
// check while its booted process is being replaced after it died.
#pragma once

#include "backend/Schema.h"
#include "engine/net/Result.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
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
    /// Keeps each program booted and forks a check from it; false: a fresh process per check.
    bool prebooted = true;
};

class ReplayVerifier {
public:
    /// Fails when a program does not run or does not name its version.
    static eng::net::Result<std::unique_ptr<ReplayVerifier>> create(const VerifierSettings& s);
    /// Ends the booted verifiers (each kills the checks it still runs).
    ~ReplayVerifier();
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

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
    /// A fresh process for one check.
    Outcome run(const std::string& program, const std::string& capsule);

    /// A program kept booted, serving checks on a socket.
    struct Booted {
        std::string program, version;
        std::mutex mutex;
        pid_t pid = -1;
        int control = -1;
        uint64_t generation = 0; // counts starts: a failure is handled once per process
        bool serves = true;      // false: it cannot serve (an older verifier)
        std::chrono::steady_clock::time_point retryAt{};
    };
    /// The check through `b`; false when `b` could not take it (then it runs in a fresh process).
    bool runBooted(Booted& b, const std::string& capsule, Outcome& o);
    /// Starts b's process (its mutex held); false with `why` when it does not come up ready.
    bool start(Booted& b, std::string* why);
    /// b's process `generation` failed (its mutex held): ends it, says so, starts another.
    void replace(Booted& b, uint64_t generation, const std::string& what);
    /// Ends b's process (its mutex held): `gently` lets it finish its children and clean up.
    void stop(Booted& b, bool gently, int* status = nullptr);

    VerifierSettings settings_;
    std::map<std::string, std::string> byVersion_;
    std::map<std::string, std::unique_ptr<Booted>> booted_; // by version
    std::mutex mutex_;
    std::condition_variable freed_;
    int running_ = 0;
};

} // namespace backend
