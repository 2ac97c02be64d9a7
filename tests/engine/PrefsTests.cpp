#include "engine/core/Log.h"
#include "engine/platform/FileArea.h"
#include "engine/platform/Prefs.h"
#include "support/TempDataDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using eng::Prefs;
namespace fs = std::filesystem;

namespace {

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

} // namespace

TEST(Prefs, ValuesSurviveARestart) {
    testsupport::TempDataDir dir;
    EXPECT_FALSE(Prefs::has("board_HiScore_objectId"));
    EXPECT_EQ(Prefs::getString("board_HiScore_objectId"), std::nullopt);
    EXPECT_EQ(Prefs::getString("board_HiScore_objectId", "none"), "none");

    ASSERT_TRUE(Prefs::setString("board_HiScore_objectId", "a1B2c3"));
    ASSERT_TRUE(Prefs::setString("quote\"and\\slash\nline", "ハイスコア \t"));
    ASSERT_TRUE(Prefs::setString("empty", ""));
    ASSERT_TRUE(Prefs::setString("board_HiScore_objectId", "d4E5f6"));
    EXPECT_EQ(Prefs::filePath(), dir.file("prefs.json"));

    Prefs::reload(); // as a new start of the application would
    EXPECT_EQ(Prefs::getString("board_HiScore_objectId"), "d4E5f6");
    EXPECT_EQ(Prefs::getString("quote\"and\\slash\nline"), "ハイスコア \t");
    EXPECT_TRUE(Prefs::has("empty"));
    EXPECT_EQ(Prefs::getString("empty", "x"), "");

    ASSERT_TRUE(Prefs::deleteKey("empty"));
    Prefs::reload();
    EXPECT_FALSE(Prefs::has("empty"));
    EXPECT_TRUE(Prefs::has("board_HiScore_objectId"));
}

// Each change is an atomic write flushed to disk; storing the value a key already holds writes
// nothing (the file is not replaced), a new value does.
TEST(Prefs, StoringTheValueAlreadyThereWritesNothing) {
    testsupport::TempDataDir dir;
    ASSERT_TRUE(Prefs::setString("board_HiScore_objectId", "a1B2c3"));
    // A marker only a rewrite would drop.
    writeText(Prefs::filePath(), readText(Prefs::filePath()) + " ");
    ASSERT_TRUE(Prefs::setString("board_HiScore_objectId", "a1B2c3"));
    EXPECT_EQ(readText(Prefs::filePath()).back(), ' ') << "the file was not rewritten";
    ASSERT_TRUE(Prefs::setString("board_HiScore_objectId", "d4E5f6"));
    EXPECT_NE(readText(Prefs::filePath()).back(), ' ');
    EXPECT_EQ(Prefs::getString("board_HiScore_objectId"), "d4E5f6");
}

TEST(Prefs, DeleteAllForgetsEverything) {
    testsupport::TempDataDir dir;
    ASSERT_TRUE(Prefs::setString("a", "1"));
    ASSERT_TRUE(Prefs::setString("b", "2"));
    writeText(dir.file("savedata"), "other files stay");

    ASSERT_TRUE(Prefs::deleteAll());
    EXPECT_FALSE(Prefs::has("a"));
    EXPECT_FALSE(fs::exists(dir.file("prefs.json")));
    Prefs::reload();
    EXPECT_FALSE(Prefs::has("b"));
    EXPECT_EQ(readText(dir.file("savedata")), "other files stay");
    EXPECT_TRUE(Prefs::deleteAll()) << "nothing to delete is no error";
}

TEST(Prefs, ADamagedFileIsReportedSetAsideAndTheStoreStartsEmpty) {
    const std::string damaged[] = {
        "{\"board_HiScore_objectId\": \"abc\"", // cut short mid-write
        std::string("\0\0\0\0", 4),             // zeros after a power loss
        "[\"board_HiScore_objectId\"]",         // not an object
        "{\"board_HiScore_objectId\": 12}",     // not a string
    };
    for (const auto& text : damaged) {
        testsupport::TempDataDir dir;
        writeText(dir.file("savedata"), "untouched");
        writeText(dir.file("prefs.json"), text);
        eng::Log::clearCapture();

        EXPECT_FALSE(Prefs::has("board_HiScore_objectId"));
        EXPECT_TRUE(eng::Log::containsFragment("is damaged")) << text;
        // The damaged bytes are kept for inspection; nothing else is touched.
        EXPECT_EQ(readText(dir.file("prefs.json.damaged")), text);
        EXPECT_EQ(readText(dir.file("savedata")), "untouched");

        // The store works on: a new value is written to a fresh, sound file.
        ASSERT_TRUE(Prefs::setString("board_HiScore_objectId", "new"));
        Prefs::reload();
        EXPECT_EQ(Prefs::getString("board_HiScore_objectId"), "new");
    }
}

TEST(Prefs, AFileThatCannotBeReadIsNeverOverwritten) {
    testsupport::TempDataDir dir;
    // Something that exists under the name but cannot be read as a file.
    fs::create_directories(dir.file("prefs.json/keep"));
    eng::Log::clearCapture();
    EXPECT_FALSE(Prefs::has("a"));
    EXPECT_TRUE(eng::Log::containsFragment("not saved until it can be read"));
    EXPECT_FALSE(Prefs::setString("a", "1"));
    EXPECT_FALSE(Prefs::has("a"));
    EXPECT_TRUE(fs::exists(dir.file("prefs.json/keep")));
}

TEST(Prefs, RefusesTextThatIsNotUtf8AndKeepsTheStore) {
    testsupport::TempDataDir dir;
    ASSERT_TRUE(Prefs::setString("a", "1"));
    eng::Log::clearCapture();
    EXPECT_FALSE(Prefs::setString("b", "\xff\xfe"));
    EXPECT_TRUE(eng::Log::containsFragment("Prefs: not saved"));
    EXPECT_FALSE(Prefs::has("b"));
    Prefs::reload();
    EXPECT_EQ(Prefs::getString("a"), "1");
}

TEST(Prefs, FollowsTheDataFolder) {
    testsupport::TempDataDir first;
    ASSERT_TRUE(Prefs::setString("where", "first"));
    {
        testsupport::TempDataDir second;
        EXPECT_FALSE(Prefs::has("where"));
        ASSERT_TRUE(Prefs::setString("where", "second"));
    }
    EXPECT_EQ(Prefs::getString("where"), "first");
}
