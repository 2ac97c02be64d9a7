// The README is what a new player or operator reads first: every setting the game knows and
// every flag it takes must be in it.
#include "support/GameProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readme() {
    std::ifstream f(std::string(PARTYLINE_SOURCE_DIR) + "/README.md");
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(Documentation, TheReadmeNamesEverySettingAndEveryFlag) {
    std::string doc = readme();
    ASSERT_FALSE(doc.empty());

    test::GameRun settings = test::runGame({"--list-settings"});
    ASSERT_EQ(settings.exitCode, 0) << settings.err;
    std::istringstream lines(settings.out);
    std::string line;
    int seen = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == ' ') continue; // descriptions are indented
        std::string key = line.substr(0, line.find(' '));
        ++seen;
        EXPECT_NE(doc.find("`" + key + "`"), std::string::npos) << key << " is not in the README";
    }
    EXPECT_GT(seen, 0);

    test::GameRun help = test::runGame({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    std::istringstream flags(help.out);
    while (std::getline(flags, line)) {
        size_t at = line.find("--");
        if (at == std::string::npos || line.find_first_not_of(' ') != at) continue;
        std::string flag = line.substr(at, line.find(' ', at) - at);
        EXPECT_NE(doc.find(flag), std::string::npos) << flag << " is not in the README";
    }
}

} // namespace
