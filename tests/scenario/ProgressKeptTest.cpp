// The player's progress across every way into the game binary: a purchase made on the home
// screen survives a run started straight into a scene, the result screen, a demo, and a saved
// demo; a demo leaves the data folder exactly as it found it.
#include "support/GameProcess.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every file under `dir` with its bytes.
std::map<std::string, std::string> contents(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = read(e.path());
    return out;
}

class ProgressKeptTest : public ::testing::Test {
protected:
    /// The game on the test's player folder; `script` (when given) is played as input.
    test::GameRun run(std::vector<std::string> args, const std::string& script = "") {
        args.insert(args.begin(), {"--headless", "--data-dir", player.path()});
        if (!script.empty()) {
            std::ofstream(scripts.file("input.txt")) << script;
            args.insert(args.end(), {"--input", scripts.file("input.txt")});
        }
        args.insert(args.end(), {"--dump-state", "-"});
        return test::runGame(args);
    }
    json state(const test::GameRun& r) {
        std::string text = test::dumpedState(r);
        EXPECT_FALSE(text.empty()) << r.err;
        return text.empty() ? json::object() : json::parse(text);
    }
    /// Buys Bellamor (card 3) for 200 of the 500 stars, as the player does on the home screen.
    void buyBellamor() {
        json bought =
            state(run({}, "5 drag CharacterScroll -699 0 20\n60 tap onCharacterSelect\n"));
        ASSERT_EQ(bought.at("characterlevel").at(3), 1);
        ASSERT_EQ(bought.at("totalstarcnt"), 300);
    }

    testsupport::TempDataDir scripts;
    testsupport::TempDataDir player;
};

// Whichever way the game was entered, the next normal start finds the purchase.
TEST_F(ProgressKeptTest, EveryWayInReadsAndKeepsTheProgress) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string script;
        bool demoSaved;
    };
    const Case cases[] = {
        {"the result screen", {"--scene", "RankingBoard"}, "", false},
        {"a run, with a settings toggle",
         {"--scene", "MainGame"},
         "5 tap onPauseButtonPressed\n10 tap onVibrationButtonPressed\n",
         false},
        {"a demo", {"--autoplay", "--seed", "3"}, "", false},
        {"a saved demo", {"--autoplay", "--save-demo", "--seed", "3"}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(player.path());
        fs::create_directories(player.path());
        buyBellamor();

        test::GameRun entered = run(c.args, c.script);
        ASSERT_EQ(entered.exitCode, 0) << entered.err;

        test::GameRun next = run({});
        ASSERT_EQ(next.exitCode, 0) << next.err;
        EXPECT_EQ(next.err.find("illegal check sum"), std::string::npos) << next.err;
        json home = state(next);
        EXPECT_EQ(home.at("characterlevel").at(3), 1) << "the purchase is kept";
        if (c.demoSaved) {
            // Asked to save, the demo saves what it played with: the whole roster and its stars.
            EXPECT_GE(home.at("totalstarcnt").get<int>(), 300);
            EXPECT_EQ(home.at("characterlevel"), json(std::vector<int>(20, 1)));
        } else {
            EXPECT_EQ(home.at("totalstarcnt"), 300);
            EXPECT_EQ(home.at("characterlevel").at(5), 0) << "no character came for free";
        }
        // Progress, preferences, the local board with its password hashes: the owner's alone.
        for (const auto& e : fs::recursive_directory_iterator(player.path()))
            EXPECT_EQ(e.status().permissions() & (fs::perms::group_all | fs::perms::others_all),
                      fs::perms::none)
                << e.path();
    }
}

TEST_F(ProgressKeptTest, ADemoWritesNothingIntoTheDataFolder) {
    buyBellamor();
    const auto before = contents(player.path());
    ASSERT_TRUE(before.count("savedata"));
    // The demo's own folder is made under the temporary folder and gone when it ends.
    testsupport::TempDataDir tmp;
    const char* old = std::getenv("TMPDIR");
    std::string saved = old ? old : "";
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    test::GameRun demo = run({"--autoplay", "--seed", "3"});
    if (old)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    json end = state(demo);
    EXPECT_EQ(end.at("scene"), "RankingBoard") << "it played to the result screen, which saves";
    EXPECT_EQ(contents(player.path()), before);
    EXPECT_TRUE(fs::is_empty(tmp.path())) << "the demo's folder is removed at its end";
}

} // namespace
