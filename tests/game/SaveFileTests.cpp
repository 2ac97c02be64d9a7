/*
 * Checks how the game's saved state travels from G's static fields to disk and back. On the way
 * out a record is serialised, gets a checksum in front, is deflated if that stage is on, is
 * scrambled and is then written; loading undoes these steps in reverse. Some tests go through G as
 * the game does, others call B directly to see the exact result code or to plant a crafted file.
 * Settings, hooks and captured log entries are static, so the fixture resets them around each
 * test. Where log text is checked, earlier entries must be cleared first or they could answer for
 * the load under test.
 */
#include "engine/core/Log.h"
#include "engine/platform/Deflate.h"
#include "engine/platform/FileArea.h"
#include "engine/platform/Prefs.h"
#include "game/state/GlobalController.h"
#include "game/state/SaveFileHooks.h"
#include "game/state/binarySaveLoad.h"
#include "support/ByteBuilder.h"
#include "support/TempDataDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using G = GlobalController;
using B = binarySaveLoad;
using testsupport::ByteBuilder;

namespace {

// A failed read is recorded but does not stop the test, because ASSERT macros cannot be used in a
// function that returns a value. The caller then goes on with whatever bytes were read.
std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(eng::FileArea::readAll(path, bytes, &error)) << error;
    return bytes;
}

// The ASSERT leaves this helper and not the test that called it, so a failed write marks the test
// as failed while its remaining lines still run.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(eng::FileArea::writeAtomic(path, bytes, &error)) << error;
}

// The record of the checked-in golden file (see tests/data/make_savedata_golden.py).
G::GameData goldenRecord() {
    G::GameData d;
    // 511 is 0x1FF, which is FF 01 00 00 in little-endian order. That puts a byte in the payload
    // whose plus-one wraps round to 00, which ByteFFIsStoredAsZero looks for.
    d.GD_totalstarcnt = 511;
    d.GD_highmileage = 6789;
    d.GD_bgmvolume = 0.1f;
    d.GD_sevolume = 0.75f;
    d.GD_viberation = true;
    d.GD_characterlevel.assign(20, 0);
    d.GD_characterlevel[0] = 1;
    d.GD_characterlevel[2] = 2;
    d.GD_characterlevel[18] = 1;
    d.GD_characterlevel[19] = 1;
    d.GD_langsetting = 0;
    return d;
}

// Index of the log entry with exactly this text, or -1.
int logIndex(const std::string& text) {
    // The first match wins. Positions are compared to prove that one message was logged before
    // another.
    const auto& entries = eng::Log::entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].text == text) return int(i);
    return -1;
}

// Searches for a part of the text, since error messages also carry paths and details, and ignores
// matches below Error level.
bool loggedError(const std::string& fragment) {
    for (const auto& e : eng::Log::entries())
        if (e.level == eng::LogLevel::Error && e.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

// Gives each test its own temporary data folder and start values. GoogleTest builds a new fixture
// object per test, so the folder exists before SetUp runs and is still there during TearDown.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        G::restoreStartValues();
        B::restoreStartValues();
        SaveFileHooks::prepare();
        // Cleared last, so nothing logged during the setup can be mistaken for output of the test;
        // some tests expect the log to be completely empty.
        eng::Log::clearCapture();
    }
    // Tests switch stages, drop hooks and change fields, all of it static state that would
    // otherwise leak into the next test.
    void TearDown() override {
        G::restoreStartValues();
        B::restoreStartValues();
    }

    std::string savePath() const { return dir.file("savedata"); }
    // The whole text of the line logged after a successful save. Tests for failure look for the
    // bare prefix "datasave:" instead, so that no path at all can slip through.
    std::string datasaveLine() const { return "datasave:" + dir.path() + "/savedata"; }
    std::string dataloadLine() const { return "dataload:" + dir.path() + "/savedata"; }

    // Sets the seven saved fields to values unlike the defaults.
    static void setSavedFields(std::vector<int32_t> levels) {
        G::totalstarcnt = 4321;
        G::highmileage = 987;
        G::bgmvolume = 0.35f;
        G::sevolume = 0.0f;
        G::viberation = false;
        G::characterlevel = std::move(levels);
        G::langsetting = G::ENGLISH;
    }

    // Loads into a record that holds the defaults, and expects the defaults to stand.
    void expectNoRecordLoads() {
        // Resetting before the load means that any difference found below was made by the load
        // itself. The log is deliberately not cleared here: a caller may want to inspect the order
        // of the entries afterwards, and so must clear it beforehand.
        G::restoreStartValues();
        G::loadGameData();
        EXPECT_TRUE(eng::Log::contains("no LoadData"));
        EXPECT_FALSE(eng::Log::contains(dataloadLine()));
        EXPECT_EQ(G::totalstarcnt, 500);
        EXPECT_EQ(G::characterlevel, std::vector<int32_t>(20, 0));
        EXPECT_EQ(G::bgmvolume, 0.1f);
        EXPECT_TRUE(G::viberation);
    }

    testsupport::TempDataDir dir;
};

// ---- Round trip --------------------------------------------------------------------------

TEST_F(SaveFileTest, SavingAndLoadingKeepsTheSevenValues) {
    // The list that is saved and the list expected after loading. They differ where the load pads
    // a short list or opens cards that must be open.
    struct Case {
        const char* name;
        std::vector<int32_t> saved;
        std::vector<int32_t> loaded;
    };
    // Entries 0, 18 and 19 are the cards that are always open. They are set here, so loading has
    // nothing to change in this list.
    std::vector<int32_t> full(20, 0);
    full[0] = full[5] = full[18] = full[19] = 1;
    full[7] = 3;
    std::vector<int32_t> longer = full;
    longer.insert(longer.end(), {4, 0, 6});
    // Padding locks the missing characters, but the cards that are always open stay open.
    std::vector<int32_t> shorter = {1, 2, 0, 4, 5};
    // Five saved entries grow to twenty. The added ones are 0 except 18 and 19; entry 0 was
    // already saved as 1.
    std::vector<int32_t> padded = shorter;
    padded.resize(20, 0);
    padded[18] = padded[19] = 1;
    std::vector<int32_t> eighteen(18, 0);
    eighteen[0] = eighteen[3] = 1;
    std::vector<int32_t> eighteenPadded = eighteen;
    // Going from 18 to 20 entries adds just indexes 18 and 19, both always-open cards, so here the
    // padding is all ones.
    eighteenPadded.resize(20, 1);
    std::vector<int32_t> startCards(20, 0);
    startCards[0] = startCards[18] = startCards[19] = 1;
    // Saves zeros for the three always-open cards. The load must set them to 1 again, which gives
    // back the full list.
    std::vector<int32_t> closedCards = full;
    closedCards[0] = closedCards[18] = closedCards[19] = 0;
    const Case cases[] = {
        {"roster length", full, full},
        {"longer: kept whole", longer, longer},
        {"shorter: padded with locked entries", shorter, padded},
        {"eighteen: the special cards open", eighteen, eighteenPadded},
        {"empty: only the always-open cards", {}, startCards},
        {"always-open cards saved closed", closedCards, full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Log::clearCapture();
        setSavedFields(c.saved);
        G::saveGameData();
        EXPECT_TRUE(eng::Log::contains(datasaveLine()));

        // Wipes the fields between saving and loading, so the values checked below can only have
        // come from the file.
        G::restoreStartValues();
        G::loadGameData();
        EXPECT_TRUE(eng::Log::contains(dataloadLine()));
        EXPECT_EQ(G::totalstarcnt, 4321);
        EXPECT_EQ(G::highmileage, 987);
        // Exact comparison is right for these floats: they are stored as their four bytes, with no
        // rounding through text.
        EXPECT_EQ(G::bgmvolume, 0.35f);
        EXPECT_EQ(G::sevolume, 0.0f);
        EXPECT_FALSE(G::viberation);
        EXPECT_EQ(G::characterlevel, c.loaded);
        EXPECT_EQ(G::langsetting, G::ENGLISH);
    }
}

TEST_F(SaveFileTest, GoldenFileIsByteExact) {
    const std::vector<uint8_t> golden = readFile(PARTYLINE_TEST_DATA "/savedata_golden.bin");
    // 364 bytes are 4 of checksum and 360 of serialised record.
    ASSERT_EQ(golden.size(), 364u);

    ASSERT_EQ(B::Save(G::filename, goldenRecord()), B::Success);
    EXPECT_EQ(readFile(savePath()), golden);

    // Puts the golden bytes in place even though the save should have produced the same ones, so
    // reading is tested against the golden file even if the comparison above failed.
    writeFile(savePath(), golden);
    std::optional<G::GameData> loaded;
    ASSERT_EQ(B::Load(G::filename, loaded), B::Success);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, goldenRecord());
}

// Scrambling adds one to each byte by itself, without a carry: FF becomes 00 and the 01 after it
// becomes 02, not 03. Loading must turn the 00 back into FF to arrive at 511 again.
TEST_F(SaveFileTest, ByteFFIsStoredAsZero) {
    std::vector<uint8_t> plain;
    ASSERT_TRUE(goldenRecord().toNrbf(plain, nullptr));
    // 511 stars: the payload carries FF 01 00 00 for them.
    const std::vector<uint8_t> stars = {0xFF, 0x01, 0x00, 0x00};
    auto at = std::search(plain.begin(), plain.end(), stars.begin(), stars.end());
    ASSERT_NE(at, plain.end());
    // The position in the payload plus the four checksum bytes that come before it in the file.
    size_t offset = 4 + size_t(at - plain.begin());

    ASSERT_EQ(B::Save(G::filename, goldenRecord()), B::Success);
    std::vector<uint8_t> stored = readFile(savePath());
    EXPECT_EQ(stored[offset], 0x00);
    EXPECT_EQ(stored[offset + 1], 0x02);
    G::loadGameData();
    EXPECT_EQ(G::totalstarcnt, 511);
}

TEST_F(SaveFileTest, FileIsChecksumThenStreamEachBytePlusOne) {
    ASSERT_EQ(B::Save(G::filename, goldenRecord()), B::Success);
    std::vector<uint8_t> stored = readFile(savePath());
    std::vector<uint8_t> payload;
    ASSERT_TRUE(goldenRecord().toNrbf(payload, nullptr));
    ASSERT_EQ(stored.size(), payload.size() + 4);
    for (size_t i = 0; i < payload.size(); ++i)
        ASSERT_EQ(stored[4 + i], uint8_t(payload[i] + 1)) << "payload byte " << i;
    // Works on a copy, undoing the scrambling first because the checksum is taken over the plain
    // bytes. The sum skips the first four bytes, so it can be computed with the stored checksum
    // still in place.
    std::vector<uint8_t> unscrambled = stored;
    SaveFileHooks::subtractOne(unscrambled);
    // Unsigned, so that the shifts below take the four bytes apart without a sign bit getting in
    // the way.
    uint32_t sum = uint32_t(B::caculateCheckSum(unscrambled));
    EXPECT_EQ(unscrambled[0], uint8_t(sum >> 24)) << "big-endian";
    EXPECT_EQ(unscrambled[3], uint8_t(sum));
    EXPECT_EQ(unscrambled[4], 0x00) << "the stream header record";
}

// ---- Checksum ----------------------------------------------------------------------------

TEST_F(SaveFileTest, ChecksumRules) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint32_t sum;
    };
    // Starting from 0, each byte after the first four is XORed into the sum, which is then shifted
    // left by one. For the bytes 3 and 5: 3 shifted is 6, 6 ^ 5 is 3, and 3 shifted is 6.
    const Case cases[] = {
        {{}, 0},
        {{9, 9, 9, 9}, 0},           // 4 bytes or fewer: nothing to sum
        {{0, 0, 0, 0, 1}, 2},        // (0 ^ 1) << 1
        {{0, 0, 0, 0, 1, 0}, 4},     // shifted once more
        {{0, 0, 0, 0, 0xFF}, 0x1FE}, // bytes taken unsigned
        {{0, 0, 0, 0, 3, 5}, 6},     // ((3 << 1) ^ 5) << 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(uint32_t(B::caculateCheckSum(c.bytes)), c.sum)
            << ::testing::PrintToString(c.bytes);

    std::vector<uint8_t> file(4 + 100);
    for (size_t i = 4; i < file.size(); ++i)
        file[i] = uint8_t(i * 37);
    // The last step is a shift, which leaves bit 0 empty whatever the data.
    const int32_t sum = B::caculateCheckSum(file);
    EXPECT_EQ(sum & 1, 0) << "bit 0 is always 0";

    // More than 31 places before the end, a byte is shifted out entirely.
    std::vector<uint8_t> early = file;
    // The last byte is shifted once and the byte n places from the end n times. At 32 places all
    // its bits have left the 32-bit sum, so these changes, including the one to the first payload
    // byte, go unnoticed.
    early[file.size() - 32] ^= 0xFF;
    early[file.size() - 33] ^= 0xFF;
    early[4] ^= 0x5A;
    EXPECT_EQ(B::caculateCheckSum(early), sum);
    // 31 places before the end only its lowest bit counts.
    std::vector<uint8_t> edge = file;
    // After 31 shifts bit 0 of this byte has become bit 31 of the sum and its other seven bits are
    // gone. Flipping those seven changes nothing; flipping bit 0 as well does.
    edge[file.size() - 31] ^= 0xFE;
    EXPECT_EQ(B::caculateCheckSum(edge), sum);
    edge[file.size() - 31] ^= 0x01;
    EXPECT_NE(B::caculateCheckSum(edge), sum);
    std::vector<uint8_t> last = file;
    last.back() ^= 0x01;
    EXPECT_NE(B::caculateCheckSum(last), sum);

    // Writes the sum into the four bytes reserved at the front. Changing one of these bytes
    // afterwards must fail the comparison just as a changed payload would, and an array too short
    // to hold a checksum must fail as well.
    B::addCheckSum(file);
    EXPECT_TRUE(B::collateCheckSum(file));
    file[1] ^= 1;
    EXPECT_FALSE(B::collateCheckSum(file));
    EXPECT_FALSE(B::collateCheckSum(std::vector<uint8_t>{0, 0, 0}));
}

TEST_F(SaveFileTest, ChangedLastByteFailsTheChecksum) {
    setSavedFields(std::vector<int32_t>(20, 1));
    G::saveGameData();
    std::vector<uint8_t> stored = readFile(savePath());
    // The last byte goes through a single shift, so a flipped bit here is sure to show in the sum.
    stored.back() ^= 0x04;
    writeFile(savePath(), stored);
    eng::Log::clearCapture();

    std::optional<G::GameData> loaded;
    EXPECT_EQ(B::Load(G::filename, loaded), B::IllegalCheckSum);
    EXPECT_FALSE(loaded);

    // The load moved the damaged file aside; the game's own load meets it again.
    writeFile(savePath(), stored);
    eng::Log::clearCapture();
    expectNoRecordLoads();
    // The cause has to be logged as an error before the general message. If "no LoadData" were
    // missing, its index of -1 would fail the last check too.
    int illegal = logIndex("illegal check sum");
    ASSERT_GE(illegal, 0);
    EXPECT_EQ(eng::Log::entries()[size_t(illegal)].level, eng::LogLevel::Error);
    EXPECT_LT(illegal, logIndex("no LoadData"));
}

// Byte 40 of the 364 is shifted 324 times, so its change cannot reach the sum. The load still
// succeeds with equal values because the library name does not matter to the reader.
TEST_F(SaveFileTest, ChangedEarlyPayloadByteKeepsTheChecksum) {
    ASSERT_EQ(B::Save(G::filename, goldenRecord()), B::Success);
    std::vector<uint8_t> stored = readFile(savePath());
    // A letter of the library name, far from the end: the file still passes its checksum.
    stored[40] ^= 0x02;
    writeFile(savePath(), stored);
    std::optional<G::GameData> loaded;
    EXPECT_EQ(B::Load(G::filename, loaded), B::Success);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, goldenRecord());
}

// ---- Missing and broken files --------------------------------------------------------------

TEST_F(SaveFileTest, NoFileLeavesTheDefaults) {
    // A missing file has its own result, distinct from Error, since it is the normal state before
    // the first save.
    std::optional<G::GameData> loaded;
    EXPECT_EQ(B::Load(G::filename, loaded), B::FileNotFound);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(eng::Log::entries().empty()) << "the loader logs nothing for a missing file";
    expectNoRecordLoads();
}

TEST_F(SaveFileTest, TruncatedOrForeignFilesGiveNoRecord) {
    std::vector<uint8_t> good = readFile(PARTYLINE_TEST_DATA "/savedata_golden.bin");
    // Encoded like a real save, so its checksum is correct and the refusal has to come from
    // reading the stream.
    std::vector<uint8_t> checkedJunk;
    ASSERT_EQ(B::encodeFile(std::vector<uint8_t>{0x00, 0x01, 0x02, 0x03, 0x04}, checkedJunk),
              B::Success);
    std::vector<uint8_t> wrongClass;
    {
        G::GameData d = goldenRecord();
        ASSERT_TRUE(d.toNrbf(wrongClass, nullptr));
        std::string name = G::GameData::kClassName;
        auto at = std::search(wrongClass.begin(), wrongClass.end(), name.begin(), name.end());
        ASSERT_NE(at, wrongClass.end());
        // Changes one letter and keeps the length, so the stream stays well formed and differs
        // only in the class name. The checksum is made afterwards and therefore matches.
        at[0] = 'X';
        std::vector<uint8_t> file;
        ASSERT_EQ(B::encodeFile(wrongClass, file), B::Success);
        wrongClass = file;
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        B::eResult result;
    };
    // "Checksum only" passes the checksum: four bytes of 1 unscramble to zeros, and the sum of an
    // empty payload is 0. It fails one stage later, as there is no record to read, hence Error and
    // not IllegalCheckSum.
    const Case cases[] = {
        {"empty file", {}, B::IllegalCheckSum},
        {"shorter than the checksum", {1, 2, 3}, B::IllegalCheckSum},
        {"checksum only", {1, 1, 1, 1}, B::Error},
        {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + 180), B::IllegalCheckSum},
        {"cut one short", std::vector<uint8_t>(good.begin(), good.end() - 1), B::IllegalCheckSum},
        {"text file", {'h', 'e', 'l', 'l', 'o', '\n'}, B::IllegalCheckSum},
        {"checksum right, stream wrong", checkedJunk, B::Error},
        {"another class", wrongClass, B::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(savePath(), c.bytes);
        eng::Log::clearCapture();
        std::optional<G::GameData> loaded;
        EXPECT_EQ(B::Load(G::filename, loaded), c.result);
        EXPECT_FALSE(loaded);
        // Only the cases that get past the checksum reach the stream reader and its message.
        if (c.result == B::Error) {
            EXPECT_TRUE(loggedError("holds no readable record"));
        }
        expectNoRecordLoads();
    }
}

TEST_F(SaveFileTest, UnreadableFileIsAnError) {
    std::filesystem::create_directories(savePath()); // something that is not a file
    std::optional<G::GameData> loaded;
    // Something exists at the path, so the answer must not be FileNotFound, which would pass for a
    // first start.
    EXPECT_EQ(B::Load(G::filename, loaded), B::Error);
    EXPECT_TRUE(loggedError("not a regular file"));
    expectNoRecordLoads();
}

TEST_F(SaveFileTest, FailedWriteIsLoggedAndTheGameCarriesOn) {
    // The data folder cannot be created: a file is in its way.
    writeFile(dir.file("blocker"), {1});
    // The folder would have to be created beneath a regular file, which the file system refuses.
    // The folder setting is static, so it is pointed back at the fixture's folder at the end.
    eng::FileArea::setDirectory(dir.file("blocker/data"));
    EXPECT_EQ(B::Save(G::filename, goldenRecord()), B::Error);
    EXPECT_TRUE(loggedError("blocker"));

    eng::Log::clearCapture();
    EXPECT_FALSE(G::saveGameData());
    EXPECT_TRUE(loggedError("blocker"));
    EXPECT_FALSE(eng::Log::containsFragment("datasave:")) << "a failed save is not reported as one";
    eng::FileArea::setDirectory(dir.path());
}

// One flipped byte, a file too large or one that cannot be read must not cost the player's
// progress for good: the file is moved aside, bytes untouched, and the next save starts anew.
TEST_F(SaveFileTest, AFileThatCannotBeUsedIsKeptAsideAndNeverOverwritten) {
    std::vector<uint8_t> flipped = readFile(PARTYLINE_TEST_DATA "/savedata_golden.bin");
    flipped.back() ^= 0x01;
    std::vector<uint8_t> noRecord;
    ASSERT_EQ(B::encodeFile(std::vector<uint8_t>{0x00, 0x01, 0x02, 0x03, 0x04}, noRecord),
              B::Success);
    // How the unusable file is made: from given bytes, by growing a small file past the limit, or
    // as a folder in the file's place.
    enum class Kind { Bytes, TooLarge, Folder };
    struct Case {
        const char* name;
        Kind kind;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"checksum damaged", Kind::Bytes, flipped, "illegal check sum"},
        {"no record inside", Kind::Bytes, noRecord, "holds no readable record"},
        {"larger than the limit", Kind::TooLarge, {}, "larger than"},
        {"cannot be read", Kind::Folder, {}, "not a regular file"},
    };
    const std::string aside = savePath() + ".damaged";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both names are freed for each case. A copy left from the case before would push the next
        // one to a numbered name, and the check for the aside path would fail.
        std::filesystem::remove_all(savePath());
        std::filesystem::remove_all(aside);
        if (c.kind == Kind::Bytes) writeFile(savePath(), c.bytes);
        if (c.kind == Kind::TooLarge) {
            writeFile(savePath(), {1, 2, 3});
            // 16 MiB plus one byte, 16,777,217 in all. Growing the file on disk saves building
            // that much data in memory.
            std::filesystem::resize_file(savePath(), (size_t(16) << 20) + 1);
        }
        // The inner folder serves as content, to show later that what was moved aside arrived
        // whole.
        if (c.kind == Kind::Folder) std::filesystem::create_directories(savePath() + "/inside");

        G::restoreStartValues();
        eng::Log::clearCapture();
        G::loadGameData();
        EXPECT_TRUE(loggedError(c.reason));
        EXPECT_TRUE(loggedError("kept as '" + aside + "'"));
        EXPECT_TRUE(eng::Log::contains("no LoadData"));
        EXPECT_EQ(G::totalstarcnt, 500);
        // The original name must be free again, or the next save would have to write over the
        // damaged file.
        EXPECT_FALSE(std::filesystem::exists(savePath()));
        if (c.kind == Kind::Bytes) {
            EXPECT_EQ(readFile(aside), c.bytes);
        } else if (c.kind == Kind::TooLarge) {
            EXPECT_EQ(std::filesystem::file_size(aside), (size_t(16) << 20) + 1);
        } else {
            EXPECT_TRUE(std::filesystem::exists(aside + "/inside"));
        }

        // A settings toggle saves: a new file, and the damaged one is still there.
        G::totalstarcnt = 777;
        EXPECT_TRUE(G::saveGameData());
        // Without this reset, the 777 set before the save would pass the check even if the load
        // did nothing.
        G::restoreStartValues();
        G::loadGameData();
        EXPECT_EQ(G::totalstarcnt, 777);
        if (c.kind == Kind::Bytes) {
            EXPECT_EQ(readFile(aside), c.bytes);
        }
    }
}

TEST_F(SaveFileTest, AnEarlierDamagedCopyIsNeverReplaced) {
    // Three bytes cannot even hold the checksum, so both files are refused. The first takes the
    // plain ".damaged" name and the second must move on to ".damaged-2".
    const std::vector<uint8_t> first = {'o', 'n', 'e'}, second = {'t', 'w', 'o'};
    writeFile(savePath(), first);
    G::loadGameData();
    writeFile(savePath(), second);
    G::loadGameData();
    EXPECT_EQ(readFile(savePath() + ".damaged"), first);
    EXPECT_EQ(readFile(savePath() + ".damaged-2"), second);
}

TEST_F(SaveFileTest, AFileThatCannotBeMovedAsideBlocksSavingUntilAReset) {
    // Every name for a copy is taken: the file stays where it is, and must then survive saves.
    writeFile(savePath() + ".damaged", {0});
    // Together with the unnumbered name this occupies 1000 names. The test depends on the loader
    // giving up within that range; if it tried higher numbers, this bound would have to grow with
    // it.
    for (int n = 2; n <= 1000; ++n)
        writeFile(savePath() + ".damaged-" + std::to_string(n), {0});
    const std::vector<uint8_t> damaged = {'b', 'a', 'd'};
    writeFile(savePath(), damaged);
    G::loadGameData();
    EXPECT_TRUE(loggedError("will not be overwritten"));

    eng::Log::clearCapture();
    G::totalstarcnt = 777;
    // Since the damaged file could not be moved, the failed load has to be remembered and the save
    // refused, with the bytes on disk unchanged.
    EXPECT_FALSE(G::saveGameData());
    EXPECT_TRUE(loggedError("not saved"));
    EXPECT_FALSE(eng::Log::containsFragment("datasave:"));
    EXPECT_EQ(readFile(savePath()), damaged);

    // The reset card is the player's own choice to let it go.
    G::deleteGameData();
    // The reset lifts the block and writes the start state at once, so this load finds a valid
    // file where the damaged one was.
    G::restoreStartValues();
    G::loadGameData();
    EXPECT_TRUE(eng::Log::contains(dataloadLine()));
    EXPECT_EQ(G::totalstarcnt, 500);
}

TEST_F(SaveFileTest, SavingReplacesTheFileWithoutLeavingTemporaries) {
    // The first list is longer, so the second file is 20 bytes shorter. Writing over the old file
    // in place would leave a tail behind; replacing it does not.
    setSavedFields(std::vector<int32_t>(25, 1));
    G::saveGameData();
    setSavedFields(std::vector<int32_t>(20, 2));
    G::saveGameData();
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // The save file must be the sole entry, which also makes the unspecified order of the
    // directory listing irrelevant.
    EXPECT_EQ(names, std::vector<std::string>{"savedata"});
    G::restoreStartValues();
    G::loadGameData();
    EXPECT_EQ(G::characterlevel, std::vector<int32_t>(20, 2));
}

TEST_F(SaveFileTest, SavingUnchangedValuesLeavesTheFileAlone) {
    // Every real write puts a new file in place, so the file's identity tells whether one happened.
    auto identity = [&] {
        // The inode number stands for the file's identity. Contents would not do, as rewriting
        // equal values gives equal bytes.
        struct stat st {};
        EXPECT_EQ(::stat(savePath().c_str(), &st), 0);
        return st.st_ino;
    };
    setSavedFields(std::vector<int32_t>(20, 1));
    G::saveGameData();
    const auto first = identity();
    G::saveGameData();
    G::saveGameData();
    EXPECT_EQ(identity(), first);
    // One save that wrote and two that found nothing new, each logged as a success.
    EXPECT_EQ(eng::Log::count(datasaveLine()), 3) << "each save still reports itself";

    G::totalstarcnt += 1;
    G::saveGameData();
    EXPECT_NE(identity(), first);
    G::restoreStartValues();
    G::loadGameData();
    EXPECT_EQ(G::totalstarcnt, 4322);
}

// ---- Mending loaded values -----------------------------------------------------------------

TEST_F(SaveFileTest, UnknownLanguageLoadsAsJapanese) {
    G::GameData d = goldenRecord();
    d.GD_langsetting = 7;
    ASSERT_EQ(B::Save(G::filename, d), B::Success);
    // Set to something other than the expected result, so that Japanese can only come from the
    // load mending the value 7.
    G::langsetting = G::ENGLISH;
    G::loadGameData();
    EXPECT_EQ(G::langsetting, G::JAPANESE);
    EXPECT_TRUE(eng::Log::containsFragment("language 7 is unknown"));
    EXPECT_EQ(G::totalstarcnt, 511) << "the rest of the record still loads";
}

// ---- Reset ---------------------------------------------------------------------------------

TEST_F(SaveFileTest, ResetKeepsSettingsAndReopensOnlyTheStartCards) {
    // Every card is put at level 2, so the reset has to lower the start cards to 1 as well as
    // close the others.
    std::vector<int32_t> levels(20, 2);
    setSavedFields(levels);
    G::bgmvolume = 0.7f;
    G::sevolume = 0.3f;
    G::viberation = false;
    G::saveGameData();
    ASSERT_TRUE(eng::Prefs::setString("board_HiScore_objectId", "abc123"));

    G::deleteGameData();

    std::vector<int32_t> open(20, 0);
    open[G::Tessaly] = open[G::InitializeCard] = open[G::Credit] = 1;
    EXPECT_EQ(G::totalstarcnt, 500);
    EXPECT_EQ(G::highmileage, 0);
    EXPECT_EQ(G::characterlevel, open);
    EXPECT_EQ(G::langsetting, G::ENGLISH) << "the language is a setting: a reset keeps it";
    EXPECT_EQ(G::bgmvolume, 0.7f);
    EXPECT_EQ(G::sevolume, 0.3f);
    EXPECT_FALSE(G::viberation);
    EXPECT_FALSE(eng::Prefs::has("board_HiScore_objectId"));
    // Reading the preferences again shows that the key is gone from storage and not just from
    // memory.
    eng::Prefs::reload();
    EXPECT_FALSE(eng::Prefs::has("board_HiScore_objectId"));

    std::optional<G::GameData> stored;
    ASSERT_EQ(B::Load(G::filename, stored), B::Success);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, G::captureGameData()) << "the reset state is written at once";
}

// ---- Streams of other writers --------------------------------------------------------------

namespace {

// Where the level array's record stands in relation to the class record. AsBinaryArray also
// follows the class, but uses the more general of the two array record forms.
enum class ArrayAt { AfterClass, Inline, BeforeClass, AsBinaryArray };

// One way of laying out the stream. The defaults describe the plain layout with a library name of
// its own; each test case changes a few fields from there.
struct Foreign {
    std::string library = "Game.Assembly, Version=2.3.0.0, Culture=neutral, PublicKeyToken=null";
    int32_t rootId = 1, libraryId = 2, arrayId = 3;
    ArrayAt array = ArrayAt::AfterClass;
    bool reverseMembers = false;
};

// Entries 0, 18 and 19 are already 1, so opening the always-open cards leaves the list equal to
// what the stream holds.
const std::vector<int32_t> kForeignLevels = {1, 1, 0, 0, 5, 0, 0, 0, 0, 0,
                                             0, 0, 0, 0, 0, 0, 0, 0, 1, 1};

// Both forms carry the id, a length of 20 and the element type 8 for 32-bit integers; the general
// one adds the array kind and the number of dimensions. The length is written out, so it has to be
// kept equal to the size of kForeignLevels.
std::vector<uint8_t> arrayRecord(const Foreign& f) {
    ByteBuilder b;
    if (f.array == ArrayAt::AsBinaryArray)
        b.u8(7).i32(f.arrayId).u8(0).i32(1).i32(20).u8(0).u8(8);
    else
        b.u8(15).i32(f.arrayId).i32(20).u8(8);
    for (int32_t v : kForeignLevels)
        b.i32(v);
    return b;
}

// The record {321 stars, 55 mileage, 0.3, 0.6, no vibration, levels, English} as another writer
// might lay it out.
std::vector<uint8_t> foreignStream(const Foreign& f) {
    // Keeps a member's name, type codes and value together. The stream lists names, types and
    // values separately, so they must come from one table to stay in step when the order is
    // reversed.
    struct Member {
        const char* name;
        uint8_t binaryType, primitive;
        std::function<void(ByteBuilder&)> value;
    };
    std::vector<Member> members = {
        {"GD_totalstarcnt", 0, 8, [](ByteBuilder& b) { b.i32(321); }},
        {"GD_highmileage", 0, 8, [](ByteBuilder& b) { b.i32(55); }},
        {"GD_bgmvolume", 0, 11, [](ByteBuilder& b) { b.f32(0.3f); }},
        {"GD_sevolume", 0, 11, [](ByteBuilder& b) { b.f32(0.6f); }},
        {"GD_viberation", 0, 1, [](ByteBuilder& b) { b.u8(0); }},
        {"GD_characterlevel", 7, 8,
         [&f](ByteBuilder& b) {
             if (f.array == ArrayAt::Inline)
                 b.append(arrayRecord(f));
             else
                 b.u8(9).i32(f.arrayId);
         }},
        {"GD_langsetting", 0, 8, [](ByteBuilder& b) { b.i32(1); }},
    };
    // Reverses whole entries, so each value still belongs to its name. A reader that relied on
    // position instead of names would fail here.
    if (f.reverseMembers) std::reverse(members.begin(), members.end());

    ByteBuilder b;
    b.u8(0).i32(f.rootId).i32(-1).i32(1).i32(0);
    // With the array first, the reader meets its id before anything refers to it and has to keep
    // it until the reference turns up.
    if (f.array == ArrayAt::BeforeClass) b.append(arrayRecord(f));
    b.u8(12).i32(f.libraryId).str(f.library);
    b.u8(5).i32(f.rootId).str("GlobalController+GameData").i32(int32_t(members.size()));
    // The format wants all names first, then all type codes, then the primitive codes, and the
    // values after the library id. Merging these loops would interleave the lists and break the
    // stream.
    for (const auto& m : members)
        b.str(m.name);
    for (const auto& m : members)
        b.u8(m.binaryType);
    for (const auto& m : members)
        b.u8(m.primitive);
    b.i32(f.libraryId);
    for (const auto& m : members)
        m.value(b);
    // The class record holds just a reference here, so the reader can fill in the levels only once
    // this later record has been read.
    if (f.array == ArrayAt::AfterClass || f.array == ArrayAt::AsBinaryArray)
        b.append(arrayRecord(f));
    b.u8(11);
    return b;
}

} // namespace

TEST_F(SaveFileTest, ReadsTheRecordAsOtherWritersLayItOut) {
    struct Case {
        const char* name;
        Foreign layout;
    };
    Foreign otherIds;
    // Ids are mere labels that link records, so large, unordered and negative ones must work as
    // well.
    otherIds.rootId = 40;
    otherIds.libraryId = 7;
    otherIds.arrayId = -12;
    Foreign inlined;
    inlined.array = ArrayAt::Inline;
    Foreign before;
    before.array = ArrayAt::BeforeClass;
    before.arrayId = 99;
    Foreign binary;
    binary.array = ArrayAt::AsBinaryArray;
    Foreign reordered;
    reordered.reverseMembers = true;
    reordered.library = "x";
    const Case cases[] = {
        {"other library name", Foreign{}}, {"other ids", otherIds},
        {"array inline", inlined},         {"array before its reference", before},
        {"array as BinaryArray", binary},  {"members in another order", reordered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file;
        // Gives the foreign stream a valid checksum and the usual scrambling, so that the layout
        // alone is being tested.
        ASSERT_EQ(B::encodeFile(foreignStream(c.layout), file), B::Success);
        writeFile(savePath(), file);
        G::restoreStartValues();
        eng::Log::clearCapture();
        G::loadGameData();
        ASSERT_TRUE(eng::Log::contains(dataloadLine()));
        EXPECT_EQ(G::totalstarcnt, 321);
        EXPECT_EQ(G::highmileage, 55);
        EXPECT_EQ(G::bgmvolume, 0.3f);
        EXPECT_EQ(G::sevolume, 0.6f);
        EXPECT_FALSE(G::viberation);
        EXPECT_EQ(G::characterlevel, kForeignLevels);
        EXPECT_EQ(G::langsetting, G::ENGLISH);
    }
}

// ---- Stages --------------------------------------------------------------------------------

TEST_F(SaveFileTest, CompressionStageDeflatesTheWholeArray) {
    B::IsZipArchive = true;
    ASSERT_EQ(B::Save(G::filename, goldenRecord()), B::Success);
    std::vector<uint8_t> stored = readFile(savePath());
    // Scrambling is the outermost stage and has to come off before the data can be inflated.
    SaveFileHooks::subtractOne(stored);
    std::vector<uint8_t> inflated;
    std::string error;
    ASSERT_TRUE(eng::Deflate::decompress(stored, inflated, &error)) << error;
    EXPECT_TRUE(B::collateCheckSum(inflated)) << "the checksum is inside the deflated data";

    std::optional<G::GameData> loaded;
    ASSERT_EQ(B::Load(G::filename, loaded), B::Success);
    EXPECT_EQ(*loaded, goldenRecord());

    // A file saved without compression is not a deflate stream.
    B::IsZipArchive = false;
    ASSERT_EQ(B::Save(G::filename, goldenRecord()), B::Success);
    // The setting is not recorded in the file, so switching it between saving and loading makes
    // the loader inflate plain data, which has to end in a logged error.
    B::IsZipArchive = true;
    eng::Log::clearCapture();
    EXPECT_EQ(B::Load(G::filename, loaded), B::Error);
    EXPECT_TRUE(loggedError("inflate"));
}

TEST_F(SaveFileTest, ScrambleStageUsesTheHooksOrTheComplement) {
    std::vector<uint8_t> payload;
    ASSERT_TRUE(goldenRecord().toNrbf(payload, nullptr));
    std::vector<uint8_t> plain;
    B::IsSimpleEncryption = false;
    ASSERT_EQ(B::encodeFile(payload, plain), B::Success);
    // Byte 4 is the first of the stream, a plain 00. With the game's hooks in use it would be 01.
    EXPECT_EQ(plain[4], 0x00);

    // With scrambling on but no hooks set, the built-in complement takes over. It covers the
    // checksum bytes too, and applying it twice gives the original back.
    B::UserEncrypt = nullptr;
    B::UserDecrypt = nullptr;
    B::IsSimpleEncryption = true;
    std::vector<uint8_t> complemented;
    ASSERT_EQ(B::encodeFile(payload, complemented), B::Success);
    ASSERT_EQ(complemented.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(complemented[i], uint8_t(~plain[i]));
    std::vector<uint8_t> back;
    ASSERT_EQ(B::decodeFile(complemented, back), B::Success);
    EXPECT_EQ(back, payload);

    // The game's hooks are made once and installed again as the same ones.
    SaveFileHooks::prepare();
    using Fn = void (*)(std::span<uint8_t>);
    // target gives null unless the function object holds exactly this pointer type, so this check
    // must come before the pointer is followed below.
    ASSERT_NE(B::UserEncrypt.target<Fn>(), nullptr);
    EXPECT_EQ(*B::UserEncrypt.target<Fn>(), &SaveFileHooks::addOne);
    EXPECT_EQ(*B::UserDecrypt.target<Fn>(), &SaveFileHooks::subtractOne);
    EXPECT_FALSE(B::IsZipArchive);
    EXPECT_TRUE(B::IsSimpleEncryption);
}

TEST_F(SaveFileTest, DeleteRemovesTheFileAndToleratesNone) {
    ASSERT_EQ(B::Save(G::filename, goldenRecord()), B::Success);
    B::Delete(G::filename);
    EXPECT_FALSE(eng::FileArea::exists(savePath()));
    // Drops the entries of the first deletion, so that the empty log speaks for the second one,
    // where there is no file left.
    eng::Log::clearCapture();
    B::Delete(G::filename);
    EXPECT_TRUE(eng::Log::entries().empty());
}

} // namespace
