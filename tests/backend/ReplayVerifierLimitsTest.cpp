// A replay check is bounded whatever the verifier does with a capsule: one that never answers is
// stopped at the wall time, one that eats memory stops at the address-space limit, and when
// every check is taken a further save waits at most the wall time for one, then is told the
// service is busy. Each holds for both ways a check runs: forked from the booted verifier, and in
// a process of its own. A booted verifier outlives a check that crashes; when it dies itself, it
// is started again. The verifier here is a stand-in (tests/tools/VerifierStandIn.cpp) that
// serves like the real one and misbehaves as the capsule asks.
#include "backend/ReplayVerifier.h"
#include "backend/Schema.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <vector>

namespace backend::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kVersion = "00000000feedf00d";

/// The stand-in, noting every process it starts in `log` ("boot PID", "once PID").
std::string standIn(const testsupport::TempFolder& dir, const std::string& log) {
    std::string path = dir.file("verifier");
    std::ofstream(path) << "#!/bin/sh\nexec '" << PARTYLINE_VERIFIER_STAND_IN << "' '" << log
                        << "' \"$@\"\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

/// Lines of the stand-in's log that begin with `what`, as their process ids.
std::vector<int> started(const std::string& log, const std::string& what) {
    std::ifstream in(log);
    std::vector<int> pids;
    std::string word;
    int pid;
    while (in >> word >> pid)
        if (word == what) pids.push_back(pid);
    return pids;
}

// What the stand-ins' runs claim: the fields of a save their answer confirms.
eng::net::Fields claimedRun() {
    return {{"name", "Runner"},
            {"score", 100.0},
            {"characterid", int64_t(0)},
            {"knockout", int64_t(1)},
            {"combo", int64_t(1)}};
}

struct Check {
    testsupport::TempFolder dir;
    std::string log = dir.file("started.log");
    std::unique_ptr<ReplayVerifier> verifier;
    ClassSpec cls = *Schema::defaults().find("HiScore");
    eng::net::Fields fields = claimedRun();

    Check(bool booted, std::chrono::milliseconds wall, size_t memory, int concurrency) {
        VerifierSettings s;
        s.programs = {standIn(dir, log)};
        s.wallTime = wall;
        s.memoryBytes = memory;
        s.concurrency = concurrency;
        s.prebooted = booted;
        auto made = ReplayVerifier::create(s);
        EXPECT_TRUE(made.ok()) << made.error().message;
        if (made.ok()) verifier = std::move(made.value());
    }
    struct Outcome {
        std::optional<eng::net::Error> error;
        double seconds;
    };
    Outcome run(const std::string& body) {
        std::string capsule = std::string("PLRC\x01") + kVersion + body;
        auto t0 = Clock::now();
        auto e = verifier->check(cls, fields, capsule);
        return {e, std::chrono::duration<double>(Clock::now() - t0).count()};
    }
};

const char* way(bool booted) {
    return booted ? "forked from the booted verifier" : "in a process of its own";
}

TEST(ReplayVerifierLimits, AVerifierThatNeverAnswersIsStoppedAtTheWallTime) {
    for (bool booted : {true, false}) {
        SCOPED_TRACE(way(booted));
        Check c(booted, std::chrono::milliseconds(500), 0, 2);
        ASSERT_TRUE(c.verifier);
        Check::Outcome o = c.run("hang");
        ASSERT_TRUE(o.error);
        EXPECT_EQ(o.error->status, 422);
        EXPECT_EQ(o.error->code, "replay_invalid");
        EXPECT_NE(o.error->message.find("longer than 500 ms"), std::string::npos)
            << o.error->message;
        EXPECT_LT(o.seconds, 30) << "stopped, not waited for";
        // The booted verifier took it: no process was started for the check itself.
        EXPECT_EQ(started(c.log, "once").size(), booted ? 0u : 1u);
    }
}

TEST(ReplayVerifierLimits, AVerifierThatEatsMemoryStopsAtTheAddressSpaceLimit) {
    for (bool booted : {true, false}) {
        SCOPED_TRACE(way(booted));
        // A string that doubles until memory runs out: within a 64 MiB address space at once;
        // the wall time is far away, so only the memory limit can end it early.
        Check c(booted, std::chrono::seconds(60), size_t(64) << 20, 2);
        ASSERT_TRUE(c.verifier);
        Check::Outcome o = c.run("eat");
        ASSERT_TRUE(o.error);
        EXPECT_EQ(o.error->status, 422);
        EXPECT_EQ(o.error->code, "replay_invalid") << o.error->message;
        EXPECT_LT(o.seconds, 50) << "the memory limit ended it, not the wall time";
    }
}

TEST(ReplayVerifierLimits, WhenEveryCheckIsTakenAFurtherSaveIsToldTheServiceIsBusy) {
    for (bool booted : {true, false}) {
        SCOPED_TRACE(way(booted));
        // One check at a time, each held for the whole wall time: of three at once, the one
        // that waits behind the other two cannot get its turn within the wall time.
        Check c(booted, std::chrono::milliseconds(700), 0, 1);
        ASSERT_TRUE(c.verifier);
        std::vector<std::future<Check::Outcome>> saves;
        for (int i = 0; i < 3; ++i)
            saves.push_back(std::async(std::launch::async, [&] { return c.run("hang"); }));
        int busy = 0, stopped = 0;
        for (auto& s : saves) {
            Check::Outcome o = s.get();
            ASSERT_TRUE(o.error);
            if (o.error->code == "verification_busy") {
                EXPECT_EQ(o.error->status, 503);
                ++busy;
            } else {
                EXPECT_EQ(o.error->code, "replay_invalid") << o.error->message;
                ++stopped;
            }
        }
        EXPECT_GE(busy, 1) << "the third in line waited at most the wall time";
        EXPECT_GE(stopped, 1) << "the first ran until it was stopped";
    }
}

TEST(ReplayVerifierLimits, ACheckThatCrashesRefusesItsCapsuleAndTheBootedVerifierServesOn) {
    Check c(true, std::chrono::seconds(20), 0, 2);
    ASSERT_TRUE(c.verifier);
    Check::Outcome crashed = c.run("crash");
    ASSERT_TRUE(crashed.error);
    EXPECT_EQ(crashed.error->code, "replay_invalid");
    EXPECT_NE(crashed.error->message.find("signal " + std::to_string(SIGSEGV)), std::string::npos)
        << crashed.error->message;
    for (int i = 0; i < 3; ++i) {
        Check::Outcome ok = c.run("ok");
        EXPECT_FALSE(ok.error) << ok.error->message;
    }
    // One booted process served them all, each check a child of it.
    EXPECT_EQ(started(c.log, "boot").size(), 1u);
    EXPECT_TRUE(started(c.log, "once").empty());
}

TEST(ReplayVerifierLimits, ABootedVerifierThatDiesIsStartedAgainAndTheServiceSaysSo) {
    Check c(true, std::chrono::seconds(20), 0, 2);
    ASSERT_TRUE(c.verifier);
    ASSERT_FALSE(c.run("ok").error);
    std::vector<int> boots = started(c.log, "boot");
    ASSERT_EQ(boots.size(), 1u);

    // Dead between checks: the next save is still checked, and a new one is booted.
    eng::Log::clearCapture();
    ASSERT_EQ(::kill(boots[0], SIGKILL), 0);
    Check::Outcome after = c.run("ok");
    EXPECT_FALSE(after.error) << after.error->message;
    EXPECT_TRUE(eng::Log::containsFragment("was started again")) << "the log says so";
    ASSERT_EQ(started(c.log, "boot").size(), 2u);

    // Dead during a check (its child kills it): that check runs once in a process of its own,
    // the next is served by a new booted process again.
    eng::Log::clearCapture();
    size_t once = started(c.log, "once").size();
    Check::Outcome during = c.run("kill-parent");
    EXPECT_FALSE(during.error) << during.error->message;
    EXPECT_TRUE(eng::Log::containsFragment("stopped during a check"));
    EXPECT_TRUE(eng::Log::containsFragment("was started again"));
    EXPECT_EQ(started(c.log, "once").size(), once + 1) << "that check ran on its own";
    EXPECT_EQ(started(c.log, "boot").size(), 3u);
    once = started(c.log, "once").size();
    EXPECT_FALSE(c.run("ok").error);
    EXPECT_EQ(started(c.log, "once").size(), once) << "served by the booted one again";
}

TEST(ReplayVerifierLimits, AVerifierThatCannotServeBootedIsStartedForEachCheck) {
    // An older verifier knows no --serve: it exits at once, and each check starts it afresh.
    testsupport::TempFolder dir;
    std::string path = dir.file("old-verifier");
    std::ofstream(path) << "#!/bin/sh\nif [ \"$1\" = --version ]; then echo " << kVersion
                        << "; exit 0; fi\nif [ \"$1\" != - ]; then exit 2; fi\n"
                        << "echo '{\"result\":\"ok\",\"mileage\":100,\"characterid\":0,"
                           "\"knockout\":1,\"combo\":1,\"ended\":true,\"digest_ok\":true}'\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    VerifierSettings s;
    s.programs = {path};
    auto made = ReplayVerifier::create(s);
    ASSERT_TRUE(made.ok()) << made.error().message;
    ClassSpec cls = *Schema::defaults().find("HiScore");
    eng::net::Fields fields = claimedRun();
    auto e = made.value()->check(cls, fields, std::string("PLRC\x01") + kVersion + "ok");
    EXPECT_FALSE(e) << e->message;
}

} // namespace
} // namespace backend::test
