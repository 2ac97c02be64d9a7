// A player's run keeps its capsule, and partyline-verify plays it again to the same end; every
// change a forger could make to a capsule is caught (refused outright, or the replay does not end
// as the capsule says).
#include "engine/platform/RunCapsule.h"
#include "support/GameProcess.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using eng::CapsuleEvent;
using eng::RunCapsule;
using nlohmann::json;

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Verified {
    int exitCode;
    json out;
};

Verified verify(const std::string& path, std::vector<std::string> flags = {}) {
    flags.push_back(path);
    test::GameRun run = test::runProgram(PARTYLINE_VERIFY_BIN, flags);
    Verified v{run.exitCode, json::object()};
    if (!run.out.empty()) v.out = json::parse(run.out, nullptr, false);
    return v;
}

/// A player's session: the home screen, the first character, then jumps and attacks on a
/// rhythm of its own until the run ends (on the keys, or on a game pad); its capsule and the
/// state it ended in.
struct PlayedRun {
    std::vector<uint8_t> capsule;
    json state;
};

PlayedRun playerRun(const testsupport::TempDataDir& dir, int seed, int rhythm, bool pad = false) {
    const std::string jump = pad ? " pad A\n" : " key N\n", attack = pad ? " pad X\n" : " key M\n";
    std::string script = "20 tap onCharacterSelect\n60" + jump + "72" + jump + "80" + attack;
    for (int f = 120; f < 3000; f += rhythm)
        script += std::to_string(f) + jump + std::to_string(f + 11) + jump +
                  std::to_string(f + 17) + attack;
    std::string inputs = dir.file("inputs" + std::to_string(seed) + ".txt");
    std::ofstream(inputs) << script;
    std::string capsule = dir.file("run" + std::to_string(seed) + ".cap");
    testsupport::TempDataDir data;
    test::GameRun run = test::runGame({"--headless", "--data-dir", data.path(), "--seed",
                                       std::to_string(seed), "--input", inputs, "--frames", "3200",
                                       "--capsule", capsule, "--dump-state", "-"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    PlayedRun p;
    p.capsule = readBytes(capsule);
    std::string dump = test::dumpedState(run);
    if (!dump.empty()) p.state = json::parse(dump);
    return p;
}

bool accepted(const Verified& v, const json& claim) {
    return v.exitCode == 0 && v.out.value("ended", false) && v.out.value("digest_ok", false) &&
           v.out.at("mileage") == claim.at("gettotalmileage") &&
           v.out.at("knockout") == claim.at("nowknockout") &&
           v.out.at("combo") == claim.at("bestcombo") &&
           v.out.at("characterid") == claim.at("selectedplayerid");
}

TEST(RunCapsuleVerify, APlayersRunsReplayToTheirEnd) {
    testsupport::TempDataDir dir;
    struct Played {
        int seed, rhythm;
        bool pad;
    };
    for (auto [seed, rhythm, pad] : {Played{11, 55, false}, Played{12, 47, false},
                                     Played{13, 61, false}, Played{14, 53, true}}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + (pad ? " on a pad" : ""));
        PlayedRun run = playerRun(dir, seed, rhythm, pad);
        ASSERT_FALSE(run.capsule.empty()) << "the run ended and kept its capsule";
        std::string error;
        auto capsule = RunCapsule::decode(run.capsule, &error);
        ASSERT_TRUE(capsule) << error;
        EXPECT_FALSE(capsule->demo);
        if (pad) {
            EXPECT_TRUE(
                std::any_of(capsule->events.begin(), capsule->events.end(),
                            [](const auto& e) { return e.kind == CapsuleEvent::Kind::Pad; }))
                << "the pad's presses are the run's inputs";
        }
        std::string honest = dir.file("honest.cap");
        writeBytes(honest, run.capsule);
        Verified v = verify(honest);
        EXPECT_TRUE(accepted(v, run.state)) << v.out.dump();
    }
}

// The autopilot plays a player's run as a player would: the home screen first (it taps start),
// the player's own progress in the player's data folder, to the result screen; its capsule is a
// player's and verifies without the demo's allowance. The next run in the same folder starts from
// the stars the first one won.
TEST(RunCapsuleVerify, TheAutopilotPlaysAPlayersRunFromTheHomeScreen) {
    testsupport::TempDataDir dir;
    std::string capsulePath = dir.file("run.cap");
    auto piloted = [&] {
        test::GameRun run =
            test::runGame({"--headless", "--autopilot", "--seed", "3", "--data-dir",
                           dir.file("data"), "--capsule", capsulePath, "--dump-state", "-"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::string dump = test::dumpedState(run);
        return dump.empty() ? json::object() : json::parse(dump);
    };
    json first = piloted();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.at("scene"), "RankingBoard") << "it played to the result screen";
    EXPECT_GT(first.at("gettotalmileage").get<int>(), 0);
    std::vector<uint8_t> bytes = readBytes(capsulePath);
    std::string error;
    auto capsule = RunCapsule::decode(bytes, &error);
    ASSERT_TRUE(capsule) << error;
    EXPECT_FALSE(capsule->demo);
    EXPECT_TRUE(accepted(verify(capsulePath), first));

    json second = piloted();
    ASSERT_FALSE(second.empty());
    EXPECT_GT(second.at("totalstarcnt").get<int>(), first.at("totalstarcnt").get<int>())
        << "the player's progress is kept and grows";
    EXPECT_TRUE(accepted(verify(capsulePath), second));

    for (const std::vector<std::string>& clash :
         {std::vector<std::string>{"--autopilot", "--autoplay"},
          std::vector<std::string>{"--autopilot", "--input", capsulePath}}) {
        std::vector<std::string> args{"--headless", "--data-dir", dir.file("other")};
        args.insert(args.end(), clash.begin(), clash.end());
        test::GameRun refused = test::runGame(args);
        EXPECT_EQ(refused.exitCode, 2) << clash.back();
        EXPECT_NE(refused.err.find("--autopilot"), std::string::npos) << refused.err;
    }
}

// Forged from a long run (the demo's, verified as if it were a player's), where every input the
// autopilot gave acted: each change is refused outright or replays to another end.
TEST(RunCapsuleVerify, ForgedCapsulesAreCaught) {
    testsupport::TempDataDir dir;
    std::string path = dir.file("demo.cap");
    testsupport::TempDataDir data;
    test::GameRun run = test::runGame({"--headless", "--autoplay", "--seed", "20", "--data-dir",
                                       data.path(), "--capsule", path, "--dump-state", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    json state = json::parse(test::dumpedState(run));
    std::vector<uint8_t> bytes = readBytes(path);
    std::string error;
    auto capsule = RunCapsule::decode(bytes, &error);
    ASSERT_TRUE(capsule) << error;
    ASSERT_GT(capsule->events.size(), 100u);
    ASSERT_TRUE(accepted(verify(path, {"--allow-demo"}), state));

    auto forged = [&](auto change) {
        RunCapsule c = *capsule;
        change(c);
        return c.encode();
    };
    // A jump of the autopilot's in the middle of the run (its jumps act; an attack pressed
    // while one is under way, or a key pressed twice in a frame, would change nothing).
    size_t mid = capsule->events.size() / 2;
    while (mid < capsule->events.size() && capsule->events[mid].name != "N")
        ++mid;
    ASSERT_LT(mid + 1, capsule->events.size());
    struct Forgery {
        const char* name;
        std::vector<uint8_t> bytes;
        int exitCode; // -1: replays, but not to the capsule's end
    } forgeries[] = {
        {"an input moved by a frame", forged([&](RunCapsule& c) { c.events[mid].frame += 1; }), -1},
        {"an input added", forged([&](RunCapsule& c) {
             CapsuleEvent jump{c.events[mid].frame - 30, CapsuleEvent::Kind::Key, "N"};
             auto at = std::upper_bound(
                 c.events.begin(), c.events.end(), jump,
                 [](const CapsuleEvent& a, const CapsuleEvent& b) { return a.frame < b.frame; });
             c.events.insert(at, jump);
         }),
         -1},
        {"an input taken away",
         forged([&](RunCapsule& c) { c.events.erase(c.events.begin() + long(mid)); }), -1},
        {"the seed changed", forged([](RunCapsule& c) { c.seed ^= 1; }), -1},
        {"the start state changed", forged([](RunCapsule& c) { c.startState[8] ^= 1; }), -1},
        {"the clock changed", forged([](RunCapsule& c) { c.startAccumulator += 0.01; }), -1},
        {"a longer run claimed", forged([](RunCapsule& c) { c.frames += 600; }), -1},
        {"truncated", std::vector<uint8_t>(bytes.begin(), bytes.end() - 4), 3},
        {"another version", forged([](RunCapsule& c) { c.version = "00000000deadbeef"; }), 4},
    };
    for (const Forgery& f : forgeries) {
        SCOPED_TRACE(f.name);
        std::string forgedPath = dir.file("forged.cap");
        writeBytes(forgedPath, f.bytes);
        ASSERT_FALSE(f.bytes.empty()) << "the forgery is a capsule the format allows";
        Verified fv = verify(forgedPath, {"--allow-demo"});
        EXPECT_FALSE(accepted(fv, state)) << fv.out.dump();
        if (f.exitCode >= 0) {
            EXPECT_EQ(fv.exitCode, f.exitCode) << fv.out.dump();
            EXPECT_TRUE(fv.out.contains("message")) << fv.out.dump();
        }
    }
}

TEST(RunCapsuleVerify, TheDemosRunsAreRefusedUnlessAsked) {
    testsupport::TempDataDir dir;
    std::string capsule = dir.file("demo.cap");
    testsupport::TempDataDir data;
    test::GameRun run = test::runGame({"--headless", "--autoplay", "--seed", "5", "--data-dir",
                                       data.path(), "--capsule", capsule});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Verified refused = verify(capsule);
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_EQ(refused.out.value("result", ""), "replay_invalid");
}

} // namespace
