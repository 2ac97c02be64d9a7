// The service stores a record only when its run's replay, played by partyline-verify in a child
// process, ends with the fields the record claims; everything else gets a 422 with the reason.
#include "backend/ServiceTestSupport.h"

#include "backend/ReplayVerifier.h"
#include "engine/net/HttpBackendClient.h"
#include "engine/platform/RunCapsule.h"
#include "support/GameProcess.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <future>
#include <iterator>

namespace backend::test {
namespace {

using eng::net::Record;
using eng::net::Result;

// Plays real sessions through the game binary, turns each one's capsule and dumped state into a
// score record, and sends that record over HTTP to a test server whose replay check runs the
// verifier. The capsule and the claimed values come from the same process, so an untouched record
// must agree with its replay. The tests then alter a copy of that record, or of the capsule inside
// it, and look at the status and code that come back. The fixture wires verifier, server and
// client in that order, since each needs the one before it.
struct PlayedRun {
    std::string capsule;
    nlohmann::json state;
};

// A player's run from the home screen, jumping and attacking on a rhythm until it ends.
PlayedRun playerRun(int seed) {
    testsupport::TempDataDir dir;
    std::string script = "20 tap onCharacterSelect\n60 key N\n72 key N\n80 key M\n";
    // Each round is a double jump and an attack: f = 120 gives N at 120 and 131 and M at 137, and
    // the next round starts at 173. The last round starts at 2982 and ends at 2999, inside the
    // 3200 frames the game is given.
    for (int f = 120; f < 3000; f += 53)
        script += std::to_string(f) + " key N\n" + std::to_string(f + 11) + " key N\n" +
                  std::to_string(f + 17) + " key M\n";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game process opens it.
    std::ofstream(dir.file("inputs.txt")) << script;
    ::test::GameRun game =
        ::test::runGame({"--headless", "--data-dir", dir.file("data"), "--seed",
                         std::to_string(seed), "--input", dir.file("inputs.txt"), "--frames",
                         "3200", "--capsule", dir.file("run.cap"), "--dump-state", "-"});
    // A fatal ASSERT can't be used in a function that returns a value, so a failed game is only
    // recorded here. A missing capsule file then reads as an empty string, which callers can test
    // for.
    EXPECT_EQ(game.exitCode, 0) << game.err;
    std::ifstream f(dir.file("run.cap"), std::ios::binary);
    PlayedRun r;
    r.capsule.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    r.state = nlohmann::json::parse(::test::dumpedState(game));
    return r;
}

Record claim(const PlayedRun& run) {
    const auto& s = run.state;
    Record r = hiScore("Runner", s.at("gettotalmileage").get<double>(),
                       s.at("selectedplayerid").get<int64_t>(), s.at("nowknockout").get<int64_t>(),
                       s.at("bestcombo").get<int64_t>());
    r.replay = run.capsule;
    return r;
}

// Decodes the capsule, lets f change it and encodes it again, so the result differs in content and
// not through damaged bytes, unlike the truncated case.
std::string reencoded(const std::string& bytes, const std::function<void(eng::RunCapsule&)>& f) {
    auto c = eng::RunCapsule::decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), nullptr);
    EXPECT_TRUE(c);
    f(*c);
    std::vector<uint8_t> out = c->encode();
    return std::string(out.begin(), out.end());
}

class ReplayVerification : public ::testing::Test {
protected:
    void SetUp() override {
        VerifierSettings v;
        v.programs = {PARTYLINE_VERIFY_BIN};
        // Well below the client's 60 seconds, so a replay stopped at this limit still reaches the
        // client as an answer and not as a timeout.
        v.wallTime = std::chrono::seconds(20);
        v.memoryBytes = 0; // a sanitizer build of the verifier maps far more than it uses
        // Two replays may run at once, which lets an honest one proceed beside one that never
        // ends.
        v.concurrency = 2;
        auto made = ReplayVerifier::create(v);
        ASSERT_TRUE(made.ok()) << made.error().message;
        verifier_ = std::move(made.value());
        ServiceSettings s = testServiceSettings();
        // The lambda holds a plain pointer because std::function needs a copyable callable;
        // verifier_ keeps ownership and must outlive the server.
        ReplayVerifier* raw = verifier_.get();
        s.replayCheck = [raw](const ClassSpec& cls, const eng::net::Fields& fields,
                              const std::optional<std::string>& replay) {
            return raw->check(cls, fields, replay);
        };
        server_ = std::make_unique<TestServer>(db_, testApiSettings(), s);
        eng::net::HttpClientSettings c;
        c.serviceAddress = server_->address();
        c.appKey = "test-app-key-0123456789";
        c.timeout = std::chrono::seconds(60);
        client_ = std::make_unique<eng::net::HttpBackendClient>(c);
    }

    Result<Record> save(Record r) {
        return await<Result<Record>>(*client_,
                                     [&](auto done) { client_->save(std::move(r), done); });
    }

    // Members are destroyed in reverse order: the client first, then the server, then the verifier
    // its replay check points to, and the database last. Keep this order.
    TestDatabase db_{StoreKind::Sqlite};
    std::unique_ptr<ReplayVerifier> verifier_;
    std::unique_ptr<TestServer> server_;
    std::unique_ptr<eng::net::HttpBackendClient> client_;
};

TEST_F(ReplayVerification, AnHonestRunIsStoredAndEveryForgeryIsRefusedWithItsCode) {
    PlayedRun run = playerRun(21);
    ASSERT_FALSE(run.capsule.empty());
    auto stored = save(claim(run));
    ASSERT_TRUE(stored.ok()) << stored.error().message;

    // Each case starts from a fresh copy of the honest claim, so its one change is the only
    // possible cause of the refusal.
    auto with = [&](auto change) {
        Record r = claim(run);
        change(r);
        return r;
    };
    struct Case {
        const char* name;
        Record record;
        const char* code;
    } cases[] = {
        {"mileage + 1", with([](Record& r) { r.set("score", *r.get("score")->number() + 1); }),
         "replay_mismatch"},
        {"knock-outs + 1",
         with([](Record& r) { r.set("knockout", *r.get("knockout")->integer() + 1); }),
         "replay_mismatch"},
        {"another character", with([](Record& r) { r.set("characterid", int64_t(5)); }),
         "replay_mismatch"},
        {"the seed changed", with([&](Record& r) {
             // Flipping the lowest bit always gives a different seed, for example 21 becomes 20,
             // while the inputs stay the same.
             r.replay = reencoded(run.capsule, [](eng::RunCapsule& c) { c.seed ^= 1; });
         }),
         "replay_mismatch"},
        {"truncated",
         with([&](Record& r) { r.replay = run.capsule.substr(0, run.capsule.size() - 5); }),
         "replay_invalid"},
        {"no replay", with([](Record& r) { r.replay.reset(); }), "replay_invalid"},
        {"not a capsule", with([](Record& r) { r.replay = std::string(100, 'x'); }),
         "replay_invalid"},
        {"another version", with([&](Record& r) {
             r.replay =
                 reencoded(run.capsule, [](eng::RunCapsule& c) { c.version = "00000000deadbeef"; });
         }),
         "replay_unsupported_version"},
        {"the demo's", with([&](Record& r) {
             r.replay = reencoded(run.capsule, [](eng::RunCapsule& c) { c.demo = true; });
         }),
         "replay_invalid"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = save(c.record);
        ASSERT_FALSE(out.ok());
        EXPECT_EQ(out.error().status, 422);
        EXPECT_EQ(out.error().code, c.code) << out.error().message;
        EXPECT_FALSE(out.error().message.empty());
    }
    // Only the honest record is on the board.
    eng::net::FindQuery q("HiScore");
    auto all =
        await<Result<std::vector<Record>>>(*client_, [&](auto done) { client_->find(q, done); });
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.value().size(), 1u);
}

// A capsule that never ends (paused at once, then an hour of frames) costs at most the wall
// limit, and the service answers others meanwhile.
TEST_F(ReplayVerification, ACapsuleThatNeverEndsIsStoppedAndOthersAreServedMeanwhile) {
    PlayedRun run = playerRun(22);
    Record endless = claim(run);
    // The claimed fields stay honest; only the inputs and the length change, so the refusal comes
    // from the replay itself.
    endless.replay = reencoded(run.capsule, [](eng::RunCapsule& c) {
        c.events = {{30, eng::CapsuleEvent::Kind::Tap, "onPauseButtonPressed"}};
        c.frames = eng::RunCapsule::kMaxFrames;
    });
    // The async policy forces a second thread; a deferred call would not start until get(), after
    // the honest save had finished. The thread uses a client of its own, as the fixture's is busy
    // with the honest save.
    auto slow = std::async(std::launch::async, [&] {
        eng::net::HttpClientSettings c;
        c.serviceAddress = server_->address();
        c.appKey = "test-app-key-0123456789";
        c.timeout = std::chrono::seconds(60);
        eng::net::HttpBackendClient other(c);
        return await<Result<Record>>(other, [&](auto done) { other.save(endless, done); });
    });
    auto honest = save(claim(run));
    EXPECT_TRUE(honest.ok()) << honest.error().message;
    auto refused = slow.get();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().status, 422) << refused.error().message;
}

} // namespace
} // namespace backend::test
