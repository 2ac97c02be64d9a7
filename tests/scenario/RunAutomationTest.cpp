// The run scene through the game binary, as automation drives it: the state dump of a fresh run,
// the start of play by input script, the autopilot's runs (deterministic, clearing maps) and the
// replay of a recorded run.
#include "support/GameProcess.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;

/// A run of the binary in a data folder of its own; the state it dumped.
struct Played {
    test::GameRun run;
    json state;
};

Played play(std::vector<std::string> args) {
    testsupport::TempDataDir dir;
    args.insert(args.begin(), {"--headless", "--data-dir", dir.path(), "--dump-state", "-"});
    Played p;
    p.run = test::runGame(args);
    std::string text = test::dumpedState(p.run);
    EXPECT_FALSE(text.empty()) << "no state dump; stderr:\n" << p.run.err;
    if (!text.empty()) p.state = json::parse(text);
    return p;
}

std::string writeFile(const testsupport::TempDataDir& dir, const std::string& name,
                      const std::string& text) {
    std::string path = dir.file(name);
    std::ofstream(path) << text;
    return path;
}

TEST(RunAutomation, AFreshRunSceneIsPreparingWithItsFirstGoalAndTheWholeRecord) {
    Played p = play({"--scene", "MainGame", "--frames", "120"});
    ASSERT_EQ(p.run.exitCode, 0) << p.run.err;
    const json& s = p.state;
    EXPECT_EQ(s.at("scene"), "MainGame");
    EXPECT_EQ(s.at("nowgamemode"), 1);
    EXPECT_EQ(s.at("iscontinue"), true);
    EXPECT_EQ(s.at("nextstagemileage"), 300);
    EXPECT_EQ(s.at("mapclearcnt").size(), 8u);
    ASSERT_EQ(s.at("questdetail").size(), 2u);
    EXPECT_EQ(s.at("questdetail")[0].size(), 32u);
    EXPECT_EQ(s.at("questdetail")[1].size(), 32u);
    EXPECT_EQ(s.at("party"), json::array({0})) << "the chosen character alone";
    EXPECT_EQ(s.at("getnowstagemileage"), 0);
}

TEST(RunAutomation, PlayStartsAfterADoubleJumpAndAnAttackAndOnlyThenDoesMileageCount) {
    testsupport::TempDataDir dir;
    struct Case {
        const char* name;
        const char* script;
        int mode;
    } cases[] = {
        {"double jump and attack", "20 key N\n32 key N\n40 key M\n", 2},
        {"attack and double jump", "20 key M\n50 key N\n62 key N\n", 2},
        {"a single jump and an attack", "20 key N\n40 key M\n", 1},
        {"a double jump without an attack", "20 key N\n32 key N\n", 1},
        {"nothing", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = writeFile(dir, "script.txt", c.script);
        // Soon after the start, before an unguided party reaches the first cliff.
        Played p = play({"--scene", "MainGame", "--input", script, "--frames", "110"});
        ASSERT_EQ(p.run.exitCode, 0) << p.run.err;
        EXPECT_EQ(p.state.at("nowgamemode"), c.mode);
        if (c.mode == 1) {
            EXPECT_EQ(p.state.at("getnowstagemileage"), 0);
            EXPECT_EQ(p.state.at("gettotalmileage"), 0);
            EXPECT_EQ(p.state.at("magicalpower"), 0);
        } else {
            EXPECT_GT(p.state.at("getnowstagemileage").get<int>(), 5);
        }
    }
}

TEST(RunAutomation, TheAutopilotPlaysARunToTheResultScreenAndTheSameSeedGivesTheSameRun) {
    std::vector<std::string> args{"--autoplay", "--seed", "7"};
    auto second = std::async(std::launch::async, [&] { return play(args); });
    Played a = play(args);
    Played b = second.get();
    ASSERT_EQ(a.run.exitCode, 0) << a.run.err;
    int goals = a.state.at("nowgoalcnt");
    EXPECT_GE(goals, 1) << "it clears maps";
    EXPECT_FLOAT_EQ(a.state.at("nowmovespeed").get<float>(), std::min(12.0f + goals, 25.0f));
    EXPECT_EQ(a.state.at("nowgamemode"), 4) << "it played to the end of the run";
    EXPECT_EQ(a.run.out, b.run.out) << "two runs of one seed end in the same state";
    for (const char* line : {"maps cleared: ", "mileage: ", "stars: ", "best combo: ",
                             "knock-outs: ", "frames: ", "wall time: "})
        EXPECT_NE(a.run.err.find(line), std::string::npos) << line;
    EXPECT_NE(a.run.err.find("maps cleared: " + std::to_string(goals) + "\n"), std::string::npos);
}

TEST(RunAutomation, AtLeastHalfOfTheAutopilotsRunsOfSeedsOneToTwentyReachTheThirdMap) {
    std::vector<std::future<int>> runs;
    for (int seed = 1; seed <= 20; ++seed)
        runs.push_back(std::async(std::launch::async, [seed] {
            Played p = play({"--autoplay", "--seed", std::to_string(seed)});
            return p.state.is_object() ? p.state.at("nowgoalcnt").get<int>() : -1;
        }));
    int reached = 0;
    std::string goals;
    for (auto& r : runs) {
        int g = r.get();
        goals += std::to_string(g) + " ";
        if (g >= 2) ++reached;
    }
    EXPECT_GE(reached, 10) << "maps cleared by seed: " << goals;
}

/// The autoplay summary without its wall time.
std::string summaryOf(const test::GameRun& run) {
    size_t at = run.err.find("maps cleared: ");
    size_t wall = run.err.find("wall time: ");
    return at == std::string::npos ? std::string() : run.err.substr(at, wall - at);
}

/// Records the demo's whole run of each seed, then replays each recording by `--input` alone in
/// a fresh data folder; returns a line for each seed that did not end in the same state.
std::vector<std::string> replayMismatches(const std::vector<int>& seeds) {
    std::vector<std::string> bad(seeds.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < seeds.size();) {
            testsupport::TempDataDir dir;
            std::string rec = dir.file("run.rec");
            std::string seed = std::to_string(seeds[i]);
            Played live = play({"--autoplay", "--seed", seed, "--record", rec});
            Played replay = play({"--input", rec});
            std::string live_sum = summaryOf(live.run), replay_sum = summaryOf(replay.run);
            if (live.run.exitCode != 0 || replay.run.exitCode != 0 || live_sum.empty())
                bad[i] = "seed " + seed + ": exit " + std::to_string(live.run.exitCode) + "/" +
                         std::to_string(replay.run.exitCode) + " " + replay.run.err;
            else if (replay.run.out != live.run.out || replay_sum != live_sum)
                bad[i] = "seed " + seed + ": recorded\n" + live_sum + "replayed\n" + replay_sum;
        }
    };
    // A few at a time: each is a whole process, and the machine may be small.
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w)
        workers.emplace_back(worker);
    for (auto& w : workers)
        w.join();
    std::vector<std::string> out;
    for (auto& b : bad)
        if (!b.empty()) out.push_back(b);
    return out;
}

// The demo's recording names its set-up (seed, demo, first scene, build) and where it stopped,
// so the recording alone replays the whole run, through the result screen's board, to the same
// end. Seed 20 once lost a knock-out at frame 2631 in its replay: the autopilot's own questions
// to the physics world had changed the run it recorded.
TEST(RunAutomation, DemoRecordingsReplayByThemselvesToTheSameEnd) {
    std::vector<std::string> bad = replayMismatches({1, 2, 3, 4, 5, 6, 8, 10, 13, 16, 19, 20});
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

// The same over seeds 1 to 100: minutes of work, so outside the default run. Run it with
//   tests/scenario_tests --gtest_also_run_disabled_tests --gtest_filter='*SeedsOneToAHundred*'
TEST(RunAutomation, DISABLED_DemoRecordingsOfSeedsOneToAHundredReplay) {
    std::vector<int> seeds;
    for (int s = 1; s <= 100; ++s)
        seeds.push_back(s);
    std::vector<std::string> bad = replayMismatches(seeds);
    EXPECT_TRUE(bad.empty()) << ::testing::PrintToString(bad);
}

TEST(RunAutomation, ARecordingFromAnotherBuildOrReplayedOnAnotherSetUpIsRefused) {
    testsupport::TempDataDir dir;
    std::string rec = dir.file("run.rec");
    Played live = play({"--autoplay", "--seed", "4", "--record", rec, "--frames", "300"});
    ASSERT_EQ(live.run.exitCode, 0) << live.run.err;
    std::ifstream in(rec);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line :
         {"# seed 4\n", "# setup demo\n", "# scene MainGame\n", "# build ", "# end 300\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    size_t build = text.find("# build ");
    ASSERT_NE(build, std::string::npos);
    std::string other = text;
    other.replace(build + 8, 16, "0000000000000000");
    std::string asPlayer = text;
    asPlayer.replace(asPlayer.find("# setup demo"), 12, "# setup player");
    struct Case {
        const char* name;
        std::string recording;
        std::vector<std::string> flags;
        const char* message;
    } cases[] = {
        {"another build", other, {}, "recorded by another build of the game"},
        {"a player's recording on the demo's set-up",
         asPlayer,
         {"--autoplay"},
         "a player's recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = writeFile(dir, "changed.rec", c.recording);
        std::vector<std::string> args{"--input", path};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        testsupport::TempDataDir data;
        args.insert(args.begin(), {"--headless", "--data-dir", data.path()});
        test::GameRun run = test::runGame(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(RunAutomation, APlayersRecordedSessionReplaysFromItsSeedAndInputsAlone) {
    // A player's session from the home screen: choose a character, start play with a double jump
    // and an attack, then jump and attack along the way until the run ends in a cliff.
    testsupport::TempDataDir scratch;
    std::string script = "20 tap onCharacterSelect\n60 key N\n70 key N\n80 key M\n";
    for (int f = 120; f < 700; f += 55)
        script += std::to_string(f) + " key N\n" + std::to_string(f + 12) + " key N\n" +
                  std::to_string(f + 20) + " key M\n";
    std::string inputs = writeFile(scratch, "inputs.txt", script);
    std::string rec = scratch.file("session.rec");
    const std::string frames = "700";
    Played live = play({"--seed", "11", "--input", inputs, "--record", rec, "--frames", frames});
    ASSERT_EQ(live.run.exitCode, 0) << live.run.err;
    ASSERT_EQ(live.state.at("scene"), "MainGame");
    ASSERT_GT(live.state.at("gettotalmileage").get<int>(), 0) << "play started";

    std::ifstream in(rec);
    std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(recorded.find("# seed 11"), std::string::npos);
    EXPECT_NE(recorded.find("20 tap onCharacterSelect"), std::string::npos);
    EXPECT_NE(recorded.find("70 key N"), std::string::npos) << "script keys are recorded too";

    // In a fresh data folder, the recording alone (its seed on the comment line) gives the same
    // run, to the same end state.
    Played replay = play({"--input", rec, "--frames", frames});
    ASSERT_EQ(replay.run.exitCode, 0) << replay.run.err;
    EXPECT_EQ(replay.run.out, live.run.out);
}

} // namespace

namespace {

// The board's answers land on frames the inputs fix (the frame loop waits for a call that is
// due), so a session through the result screen's board replays to the same board: right after
// the send, with its answers in flight, and once they are all in.
TEST(RunAutomation, APlayersSessionThroughTheBoardReplaysToTheSameBoard) {
    testsupport::TempDataDir scratch;
    std::string inputs = writeFile(scratch, "inputs.txt",
                                   "20 tap onCharacterSelect\n60 key N\n70 key N\n80 key M\n"
                                   "1000 text nameInputField Runner\n1010 tap SendScore\n");
    for (const char* frames : {"1013", "1300"}) {
        SCOPED_TRACE(frames);
        std::string rec = scratch.file(std::string("board") + frames + ".rec");
        Played live = play({"--input", inputs, "--record", rec, "--frames", frames});
        ASSERT_EQ(live.run.exitCode, 0) << live.run.err;
        ASSERT_EQ(live.state.at("scene"), "RankingBoard");
        Played replay = play({"--input", rec});
        ASSERT_EQ(replay.run.exitCode, 0) << replay.run.err;
        EXPECT_EQ(replay.run.out, live.run.out);
        if (std::string(frames) == "1300") {
            int rows = 0;
            for (const auto& u : live.state.at("ui"))
                if (u.contains("text") && u.at("text") == "Runner") ++rows;
            EXPECT_GE(rows, 2) << "the sent record is on the board (field, top and neighbours)";
        }
    }
}

} // namespace
