// The run scene through the game binary, as automation drives it: the state dump of a fresh run,
// the start of play by input script, the autopilot's runs (deterministic, clearing maps) and the
// replay of a recorded run.
#include "support/GameProcess.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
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

TEST(RunAutomation, ARecordedRunReplaysToTheSameEnd) {
    testsupport::TempDataDir dir;
    std::string rec = dir.file("run.rec");
    // A minute and a half of the demo: maps cleared, members won and lost, magical mode.
    const std::string frames = "5400";
    Played live = play({"--autoplay", "--seed", "3", "--record", rec, "--frames", frames});
    ASSERT_EQ(live.run.exitCode, 0) << live.run.err;
    ASSERT_TRUE(std::filesystem::exists(rec));
    // Still in the run: the result screen's online board answers on worker threads, which no
    // frame count pins down.
    ASSERT_EQ(live.state.at("scene"), "MainGame");
    // The recording carries the seed. The replay sets the run up as the autopilot does and
    // plays it by the recorded inputs alone: the autopilot leaves a run with a script alone.
    Played replay = play({"--autoplay", "--input", rec, "--frames", frames});
    ASSERT_EQ(replay.run.exitCode, 0) << replay.run.err;
    EXPECT_EQ(replay.run.out, live.run.out);
    EXPECT_GE(live.state.at("nowknockout").get<int>(), 1) << "a run worth replaying";
    EXPECT_GE(live.state.at("nowgoalcnt").get<int>(), 1);
}

} // namespace
