/*
 * Runs FileArea against a real temporary folder and checks what is left on disk, not only what the
 * calls return. Most tests build a path from the temporary folder, write it with writeAtomic, then
 * read it back or list the folder so that a stray file would show. Failing calls must return false
 * and explain themselves in the error text. The chosen folder and the environment are process-wide
 * state, so the test that changes them also puts them back.
 */
#include "engine/core/Log.h"
#include "engine/platform/FileArea.h"
#include "support/TempDataDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

using eng::FileArea;
namespace fs = std::filesystem;

namespace {

// The iterator range copies exactly the characters of the view, with no terminating zero, so sizes
// and comparisons cover the text alone.
std::vector<uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

// Directory iteration has no defined order, so the names are sorted to compare with a fixed list.
// Subfolders are listed by name but not entered.
std::vector<std::string> listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets or unsets an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv or unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvOverride() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; string literals do.
    const char* name_;
    // Empty means the variable was not set, which differs from being set to an empty text; the
    // destructor unsets it only in the first case.
    std::optional<std::string> old_;
};

} // namespace

// One separator joins the parts even if the folder already ends in one. An empty part adds
// nothing, so "data" and "" give "data" without a trailing slash, and an absolute name replaces
// the folder altogether.
TEST(FileArea, JoinsByThePlatformRule) {
    struct Case {
        const char *dir, *name, *joined;
    };
    for (const Case& c :
         {Case{"data", "savedata", "data/savedata"}, Case{"data/", "savedata", "data/savedata"},
          Case{"/var/lib/game", "prefs.json", "/var/lib/game/prefs.json"},
          Case{"", "savedata", "savedata"}, Case{"data", "", "data"},
          Case{"data", "/elsewhere/file", "/elsewhere/file"}}) {
        EXPECT_EQ(FileArea::join(c.dir, c.name), c.joined) << c.dir << " + " << c.name;
    }
}

TEST(FileArea, DefaultFolderIsTheUsersDataFolder) {
    EnvOverride home("HOME", "/home/player");
    {
        EnvOverride xdg("XDG_DATA_HOME", "/custom/share");
        EXPECT_EQ(FileArea::defaultDirectory(), "/custom/share/partyline");
    }
    {
        // A relative XDG_DATA_HOME is to be ignored.
        EnvOverride xdg("XDG_DATA_HOME", "relative/share");
        EXPECT_EQ(FileArea::defaultDirectory(), "/home/player/.local/share/partyline");
    }
    {
        EnvOverride xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(FileArea::defaultDirectory(), "/home/player/.local/share/partyline");
        // An empty text chooses no folder: directory() goes back to the default one.
        FileArea::setDirectory("");
        EXPECT_EQ(FileArea::directory(), "/home/player/.local/share/partyline");
        FileArea::setDirectory("/chosen");
        EXPECT_EQ(FileArea::directory(), "/chosen");
        EXPECT_EQ(FileArea::path("savedata"), "/chosen/savedata");
        // Drops "/chosen" again, since the setting would otherwise outlive this test.
        FileArea::setDirectory("");
    }
}

TEST(FileArea, AtomicWriteCreatesTheFolderAndReplacesTheFileWhole) {
    testsupport::TempDataDir dir;
    const std::string folder = dir.file("deep/er");
    const std::string path = FileArea::join(folder, "savedata");
    std::string error;
    EXPECT_FALSE(FileArea::exists(path));
    ASSERT_TRUE(FileArea::writeAtomic(path, bytesOf("first version, long"), &error)) << error;
    EXPECT_TRUE(FileArea::exists(path));
    // The second text is shorter, 6 bytes after 19, so an overwrite in place without truncation
    // would leave a tail of the first.
    ASSERT_TRUE(FileArea::writeAtomic(path, bytesOf("second"), &error)) << error;

    std::vector<uint8_t> back;
    ASSERT_TRUE(FileArea::readAll(path, back, &error)) << error;
    EXPECT_EQ(back, bytesOf("second"));
    // No temporary file is left behind.
    EXPECT_EQ(listing(folder), std::vector<std::string>{"savedata"});

    // Empty content is a valid file, not a failure. The buffer still holds "second" here, so
    // finding it empty shows that readAll replaces old contents.
    ASSERT_TRUE(FileArea::writeAtomic(path, {}, &error)) << error;
    ASSERT_TRUE(FileArea::readAll(path, back, &error)) << error;
    EXPECT_TRUE(back.empty());
}

TEST(FileArea, FailedWriteKeepsWhatWasThere) {
    testsupport::TempDataDir dir;
    std::string error;

    // The target is a folder with something in it: the rename cannot replace it.
    const std::string blocked = dir.file("blocked");
    fs::create_directories(FileArea::join(blocked, "inside"));
    EXPECT_FALSE(FileArea::writeAtomic(blocked, bytesOf("x"), &error));
    EXPECT_NE(error.find(blocked), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(FileArea::join(blocked, "inside")));
    // The failed attempt must also clear up its temporary file, or a second name would be listed.
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"blocked"});

    // The folder cannot be made because a file stands in its way.
    const std::string file = dir.file("plain");
    ASSERT_TRUE(FileArea::writeAtomic(file, bytesOf("keep me"), &error));
    // Writing clears nothing the test can rely on, so the earlier message is dropped; otherwise
    // the check for a non-empty error could pass on old text.
    error.clear();
    EXPECT_FALSE(FileArea::writeAtomic(FileArea::join(file, "savedata"), bytesOf("x"), &error));
    EXPECT_FALSE(error.empty());
    std::vector<uint8_t> back;
    ASSERT_TRUE(FileArea::readAll(file, back, &error));
    EXPECT_EQ(back, bytesOf("keep me"));
}

TEST(FileArea, ReadAllReportsWhatItCannotRead) {
    testsupport::TempDataDir dir;
    // Starts with a byte in it, so an empty buffer after the failure shows that readAll cleared
    // it.
    std::vector<uint8_t> out{9};
    std::string error;

    EXPECT_FALSE(FileArea::readAll(dir.file("missing"), out, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_TRUE(out.empty());

    EXPECT_FALSE(FileArea::readAll(dir.path(), out, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

    // The limit is inclusive: 5000 bytes are refused at 4999 and read at 5000. A refused file
    // yields no partial data.
    const std::string big = dir.file("big");
    ASSERT_TRUE(FileArea::writeAtomic(big, std::vector<uint8_t>(5000, 7), &error));
    EXPECT_FALSE(FileArea::readAll(big, out, &error, 4999));
    EXPECT_NE(error.find("larger than the 4999 bytes"), std::string::npos) << error;
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(FileArea::readAll(big, out, &error, 5000)) << error;
    EXPECT_EQ(out.size(), 5000u);
}

TEST(FileArea, RemoveTreatsAMissingFileAsDone) {
    testsupport::TempDataDir dir;
    std::string error;
    const std::string path = dir.file("savedata");
    EXPECT_TRUE(FileArea::remove(path, &error)) << error;
    ASSERT_TRUE(FileArea::writeAtomic(path, bytesOf("x"), &error));
    EXPECT_TRUE(FileArea::remove(path, &error)) << error;
    EXPECT_FALSE(FileArea::exists(path));

    // A folder with contents is refused, so remove is not a recursive delete.
    fs::create_directories(dir.file("folder/inside"));
    EXPECT_FALSE(FileArea::remove(dir.file("folder"), &error));
    EXPECT_NE(error.find("cannot delete"), std::string::npos) << error;
}

TEST(FileArea, WhatItWritesAndTheFoldersItMakesAreTheOwnersAlone) {
    testsupport::TempDataDir dir;
    const std::string folder = dir.file("new/data");
    const std::string path = FileArea::join(folder, "savedata");
    std::string error;
    ASSERT_TRUE(FileArea::writeAtomic(path, bytesOf("x"), &error)) << error;
    // Both folder levels are checked, because writeAtomic had to create "new" as well as
    // "new/data".
    for (const std::string& p : {dir.file("new"), folder, path}) {
        SCOPED_TRACE(p);
        auto perms = fs::status(p).permissions();
        // Masks out the owner's bits and wants nothing left: 0700 gives none, while 0755 would
        // leave 0055 and fail.
        EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    }
}

TEST(FileArea, LeftoversOfAKilledWriteGoAtTheNextStartAndNothingElse) {
    testsupport::TempDataDir dir;
    std::string error;
    // ASSERT_TRUE returns from the lambda only, so a failed write skips the ageing step but the
    // test goes on.
    auto make = [&](const std::string& name, int ageSeconds) {
        ASSERT_TRUE(FileArea::writeAtomic(dir.file(name), bytesOf("x"), &error)) << error;
        auto when = fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds);
        fs::last_write_time(dir.file(name), when);
    };
    make("savedata", 3600);
    make("savedata.tmp-a1B2c3", 3600);   // killed mid-save an hour ago
    make("prefs.json.tmp-ZZZZZZ", 3600); // the same for the preferences
    make("prefs.json.tmp-yyyyyy", 0);    // another instance saving right now
    make("notes.tmp-toolong1", 3600);    // not a name writeAtomic makes
    make(".tmp-abcdef", 3600);
    // Only the two hour-old names with a six-character suffix and a name before ".tmp-" go. The
    // fresh one stays because its writer may still need it.
    EXPECT_EQ(FileArea::removeStaleTemporaries(10), 2);
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{".tmp-abcdef", "notes.tmp-toolong1",
                                                             "prefs.json.tmp-yyyyyy", "savedata"}));
}

TEST(FileArea, KeepAsideNeverReplacesAnEarlierCopy) {
    testsupport::TempDataDir dir;
    std::string error, kept;
    const std::string path = dir.file("savedata");
    // keepAside moves the file away, so each round writes a new one at the same path. The copies
    // become ".damaged", ".damaged-2" and ".damaged-3", and the oldest keeps the plain suffix.
    for (const char* text : {"first", "second", "third"}) {
        ASSERT_TRUE(FileArea::writeAtomic(path, bytesOf(text), &error));
        ASSERT_TRUE(FileArea::keepAside(path, &kept, &error)) << error;
    }
    EXPECT_EQ(kept, path + ".damaged-3");
    EXPECT_EQ(
        listing(dir.path()),
        (std::vector<std::string>{"savedata.damaged", "savedata.damaged-2", "savedata.damaged-3"}));
    std::vector<uint8_t> back;
    ASSERT_TRUE(FileArea::readAll(path + ".damaged", back, &error));
    EXPECT_EQ(back, bytesOf("first"));
    EXPECT_FALSE(FileArea::keepAside(dir.file("missing"), &kept, &error));
    EXPECT_NE(error.find("cannot move aside"), std::string::npos) << error;
}
