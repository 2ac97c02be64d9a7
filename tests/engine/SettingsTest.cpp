// Deployment settings files: a file either applies whole or is refused with a message naming the
// setting, and nothing it holds is taken in a form the setting cannot hold.
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Settings are kept in static storage shared by the whole process, so each test starts from the
// defaults and puts them back afterwards; otherwise a value loaded by one test would show up in
// the next.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The type of the default decides what a file may hold for that name: the refusals below
        // ask for true or false, a whole number, a number or a string accordingly.
        eng::Settings::define("test.flag", false, "a switch");
        eng::Settings::define("test.count", int64_t(10), "a whole number");
        eng::Settings::define("test.delay", 1.5, "a number");
        eng::Settings::define("test.address", std::string("https://a.example"), "a text");
        eng::Settings::resetToDefaults();
    }
    void TearDown() override { eng::Settings::resetToDefaults(); }
};

TEST_F(SettingsFile, AValidFileAppliesWhole) {
    std::string err;
    ASSERT_TRUE(eng::Settings::loadJson(
        R"({"test.flag": true, "test.count": -3, "test.delay": 2, "test.address": "x"})", &err))
        << err;
    EXPECT_TRUE(eng::Settings::getBool("test.flag"));
    EXPECT_EQ(eng::Settings::getInt("test.count"), -3);
    // The file gives a whole 2 for a setting that holds a fraction, which is accepted; the other
    // way round, 4.5 for test.count, is refused.
    EXPECT_DOUBLE_EQ(eng::Settings::getDouble("test.delay"), 2.0);
    EXPECT_EQ(eng::Settings::getString("test.address"), "x");
}

// Several rows put a valid count of 4 before the faulty entry. Reading back 10 shows that the
// valid part was not applied either, so a file has to be checked in full before anything is
// stored.
TEST_F(SettingsFile, BadFilesAreRefusedAndChangeNothing) {
    struct Case {
        const char* json;
        const char* message; // a part of the error
    } cases[] = {
        {R"([1, 2])", "one JSON object"},
        {R"({"test.count": 4,)", "one JSON object"},
        {R"({"test.count": 4, "test.nope": 1})", "unknown setting 'test.nope'"},
        {R"({"test.count": 4, "test.flag": 1})", "'test.flag' must be true or false"},
        {R"({"test.count": 4.5})", "'test.count' must be a whole number"},
        {R"({"test.count": "4"})", "'test.count' must be a whole number"},
        // Beyond the range of the setting's type: would read back as a negative number.
        {R"({"test.count": 18446744073709551615})", "'test.count' must be a whole number"},
        {R"({"test.count": 4, "test.delay": "soon"})", "'test.delay' must be a number"},
        {R"({"test.count": 4, "test.address": null})", "'test.address' must be a string"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(eng::Settings::loadJson(c.json, &err)) << c.json;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.json << " -> " << err;
        EXPECT_EQ(eng::Settings::getInt("test.count"), 10) << c.json << ": nothing applies";
    }
    std::string err;
    // 2^63 - 1, the largest value the setting's type holds, must still be taken exactly; a detour
    // through a double would round it.
    EXPECT_TRUE(eng::Settings::loadJson(R"({"test.count": 9223372036854775807})", &err)) << err;
    EXPECT_EQ(eng::Settings::getInt("test.count"), INT64_MAX);
}

TEST_F(SettingsFile, OnlyARegularFileOfBoundedSizeIsRead) {
    const std::string dir = testing::TempDir();
    // The process id keeps test runs that share a temporary directory from colliding on the same
    // names. The directory string already ends in a separator.
    const std::string fifo = dir + "settings-fifo-" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir + "settings-big-" + std::to_string(::getpid()) + ".json";
    {
        // The inner block closes the stream, so the whole file is on disk before it is loaded.
        std::ofstream out(big, std::ios::binary);
        // Well-formed JSON for a defined setting, with a text of 2 << 20 = 2097152 characters:
        // size is the only ground for refusing it.
        out << "{\"test.address\": \"" << std::string(2 << 20, 'a') << "\"}";
    }
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {
        {"/dev/zero", "is not a regular file"},
        {fifo, "is not a regular file"}, // opening it would wait for a writer
        {dir, "is not a regular file"},
        {big, "larger than 1 MiB"},
        {dir + "no-such-settings.json", "cannot read settings file"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(eng::Settings::loadFile(c.path, &err)) << c.path;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.path << " -> " << err;
    }
    // The oversized file names this very setting, so the default still being here shows that none
    // of it was applied.
    EXPECT_EQ(eng::Settings::getString("test.address"), "https://a.example");
    ::unlink(fifo.c_str());
    ::unlink(big.c_str());
}

} // namespace
