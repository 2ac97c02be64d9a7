// The game binary on the home screen, driven as a player would through input scripts (drags of
// the roster, taps by handler name) and read back through --dump-state, --log and the save file:
// buying a character, starting a run with it after a restart, and the special cards.
#include "support/TempDataDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

class HomeEndToEndTest : public ::testing::Test {
protected:
    /// Runs the game headless on this test's data folder with `script`; returns the state dump.
    nlohmann::json play(const std::string& script) {
        const std::string input = data.file("input.txt"), dump = data.file("state.json");
        std::ofstream(input) << script;
        const std::string cmd = std::string("'") + PARTYLINE_BIN + "' --headless --data-dir '" +
                                data.path() + "' --input '" + input + "' --dump-state '" + dump +
                                "' --log '" + data.file("log.txt") + "' > '" +
                                data.file("out.txt") + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << read(data.file("out.txt"));
        return nlohmann::json::parse(read(dump));
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    /// The dump's text of the UI object of that name ("<none>" when it is not shown).
    static std::string ui(const nlohmann::json& state, const std::string& name) {
        for (const auto& e : state.at("ui"))
            if (e.at("name") == name && e.contains("text")) return e.at("text");
        return "<none>";
    }
    static bool shown(const nlohmann::json& state, const std::string& name) {
        for (const auto& e : state.at("ui"))
            if (e.at("name") == name) return true;
        return false;
    }
    testsupport::TempDataDir data;
};

// Drag from card 0 to -480-600-99 (card 3), let the row settle, buy Bellamor for 200 stars; after
// a restart of the game the same drag and a tap start the run with her.
TEST_F(HomeEndToEndTest, ADraggedCardIsBoughtAndAfterARestartRuns) {
    nlohmann::json bought = play("5 drag CharacterScroll -699 0 20\n"
                                 "60 tap onCharacterSelect\n"
                                 "70 tap onPressed # the privacy page: nothing to open headless\n");
    EXPECT_EQ(bought.at("scene"), "CharacterSelect");
    EXPECT_EQ(bought.at("totalstarcnt"), 300);
    EXPECT_EQ(bought.at("characterlevel").at(3), 1);
    EXPECT_EQ(ui(bought, "characternametext"), "Bellamor");
    EXPECT_EQ(ui(bought, "pointstartext"), "300");
    EXPECT_EQ(ui(bought, "CurrentUser_Text"), "CurrentUser: nothing");

    nlohmann::json run = play("5 drag CharacterScroll -699 0 20\n"
                              "60 tap onCharacterSelect\n");
    EXPECT_EQ(run.at("scene"), "MainGame");
    EXPECT_EQ(run.at("selectedplayerid"), 3);
    EXPECT_EQ(run.at("totalstarcnt"), 300);
}

// The reset card opens its panel and the run does not start; a drag past the end lands on the
// credits card and says so in the log.
TEST_F(HomeEndToEndTest, TheSpecialCardsStayOnTheHomeScreen) {
    nlohmann::json reset = play("5 drag CharacterScroll -3600 0 30\n"
                                "80 tap onCharacterSelect\n");
    EXPECT_EQ(reset.at("scene"), "CharacterSelect");
    EXPECT_EQ(ui(reset, "characternametext"), "忘却のカード");
    EXPECT_TRUE(shown(reset, "initializeGameData"));
    EXPECT_TRUE(shown(reset, "closeInitializePanel"));

    nlohmann::json credits = play("5 drag CharacterScroll -4200 0 30\n"
                                  "90 tap onCharacterSelect\n");
    EXPECT_EQ(credits.at("scene"), "CharacterSelect");
    EXPECT_EQ(ui(credits, "characternametext"), "創造の巻物");
    EXPECT_TRUE(shown(credits, "closeCreditPanel"));
    const std::string log = read(data.file("log.txt"));
    EXPECT_NE(log.find("INFO t:"), std::string::npos) << "the drag went past the last card";
    EXPECT_NE(log.find(" s:19"), std::string::npos);
}

} // namespace
