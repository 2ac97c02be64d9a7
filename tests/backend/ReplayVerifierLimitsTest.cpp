// A replay check is bounded whatever the verifier does with a capsule: one that never answers is
// stopped at the wall time, one that eats memory stops at the address-space limit, and when
// every check is taken a further save waits at most the wall time for one, then is told the
// service is busy. The verifiers here are small stand-ins that name a version and then misbehave.
#include "backend/ReplayVerifier.h"
#include "backend/Schema.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

namespace backend::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kVersion = "00000000feedf00d";

/// A verifier that names kVersion and then runs `body` (shell) for a check.
std::string standIn(const testsupport::TempFolder& dir, const std::string& name,
                    const std::string& body) {
    std::string path = dir.file(name);
    std::ofstream(path) << "#!/bin/sh\nif [ \"$1\" = --version ]; then echo " << kVersion
                        << "; exit 0; fi\n"
                        << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

struct Check {
    std::unique_ptr<ReplayVerifier> verifier;
    ClassSpec cls = *Schema::defaults().find("HiScore");
    eng::net::Fields fields{{"name", "Runner"},
                            {"score", 100.0},
                            {"characterid", int64_t(0)},
                            {"knockout", int64_t(1)},
                            {"combo", int64_t(1)}};
    std::string capsule = std::string("PLRC\x01") + kVersion + "anything";

    Check(const std::string& program, std::chrono::milliseconds wall, size_t memory,
          int concurrency) {
        VerifierSettings s;
        s.programs = {program};
        s.wallTime = wall;
        s.memoryBytes = memory;
        s.concurrency = concurrency;
        auto made = ReplayVerifier::create(s);
        EXPECT_TRUE(made.ok()) << made.error().message;
        if (made.ok()) verifier = std::move(made.value());
    }
    struct Outcome {
        std::optional<eng::net::Error> error;
        double seconds;
    };
    Outcome run() {
        auto t0 = Clock::now();
        auto e = verifier->check(cls, fields, capsule);
        return {e, std::chrono::duration<double>(Clock::now() - t0).count()};
    }
};

TEST(ReplayVerifierLimits, AVerifierThatNeverAnswersIsStoppedAtTheWallTime) {
    testsupport::TempFolder dir;
    Check c(standIn(dir, "hang", "exec sleep 60"), std::chrono::milliseconds(500), 0, 2);
    ASSERT_TRUE(c.verifier);
    Check::Outcome o = c.run();
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->status, 422);
    EXPECT_EQ(o.error->code, "replay_invalid");
    EXPECT_NE(o.error->message.find("longer than 500 ms"), std::string::npos) << o.error->message;
    EXPECT_LT(o.seconds, 30) << "stopped, not waited for";
}

TEST(ReplayVerifierLimits, AVerifierThatEatsMemoryStopsAtTheAddressSpaceLimit) {
    testsupport::TempFolder dir;
    // A string that doubles until memory runs out: within a 64 MiB address space at once; the
    // wall time is far away, so only the memory limit can end it early.
    Check c(standIn(dir, "hog", "exec awk 'BEGIN { s = \"x\"; while (1) s = s s }'"),
            std::chrono::seconds(60), size_t(64) << 20, 2);
    ASSERT_TRUE(c.verifier);
    Check::Outcome o = c.run();
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->status, 422);
    EXPECT_EQ(o.error->code, "replay_invalid") << o.error->message;
    EXPECT_LT(o.seconds, 50) << "the memory limit ended it, not the wall time";
}

TEST(ReplayVerifierLimits, WhenEveryCheckIsTakenAFurtherSaveIsToldTheServiceIsBusy) {
    testsupport::TempFolder dir;
    // One check at a time, each held for the whole wall time: of three at once, the one that
    // waits behind the other two cannot get its turn within the wall time.
    Check c(standIn(dir, "hang", "exec sleep 60"), std::chrono::milliseconds(700), 0, 1);
    ASSERT_TRUE(c.verifier);
    std::vector<std::future<Check::Outcome>> saves;
    for (int i = 0; i < 3; ++i)
        saves.push_back(std::async(std::launch::async, [&] { return c.run(); }));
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

} // namespace
} // namespace backend::test
