/*
 * Pins down the static game record: its starting values, what each reset changes, the roster
 * count, the vibration call, the quest texts and the JSON dump. The record is one set of static
 * fields shared by the whole program, so the fixture puts it back to its start before each test.
 * The reset tests overwrite the fields, dump them, run one operation, dump again and compare key
 * by key. The dump is therefore the measuring tool for the other checks, and the last test looks
 * at the dump itself.
 */
#include "engine/platform/Device.h"
#include "game/state/GlobalController.h"
#include "game/state/GlobalControllerJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

using G = GlobalController;
using nlohmann::json;

// A different size for any of these four breaks the build, before a test can run.
static_assert(sizeof(G::LANG) == 4 && sizeof(G::STAGE) == 4 && sizeof(G::CHARANUM) == 4 &&
              sizeof(G::QUEST_NUMBER) == 4);

namespace {

// The record as the static initialiser left it, taken before any test touched it.
const std::string kPristine = GlobalControllerJson::dump();

// Without a common start, each test would begin with whatever the one before it left in the static
// fields, and results would depend on the order of the tests.
class GlobalControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        G::restoreStartValues();
        eng::Device::reset();
    }
    // The vibration test installs callbacks that capture a local counter by reference. Dropping
    // them here keeps later code from calling into a stack frame that is gone.
    void TearDown() override { eng::Device::reset(); }
};

// Gives every field a value that no operation would produce.
void scribbleOverEveryField() {
    // Each value has to differ from what the tested operations write: with getstarcnt at 0 here, a
    // reset that skipped it would still pass. A new field needs a line of its own for the same
    // reason.
    G::nowgamemode = G::MODE_GAME_PLAYING;
    G::selectedplayerid = 7;
    G::totalstarcnt = 1234;
    G::nowstage = G::Volcano;
    G::highmileage = 999;
    G::bgmvolume = 0.5f;
    G::sevolume = 0.25f;
    G::viberation = false;
    G::characterlevel.assign(G::CHARANUM_COUNT, 3);
    G::opencharacternum = 11;
    G::langsetting = G::ENGLISH;
    // Before the first Initialize the party is dumped as null; this makes it an array with four
    // ids for the operations to replace or keep.
    G::partymemberid = {5, 6, 7, 8};
    G::getstarcnt = 10;
    G::getnowstagemileage = 11;
    G::gettotalmileage = 12;
    G::oldgettotalmileage = 13;
    G::nextstagemileage = 14;
    G::nowknockout = 15;
    G::nowcombo = 16;
    G::bestcombo = 17;
    G::nowjumppower = 18.5f;
    G::nowmovespeed = 19.5f;
    G::addmovespeed = 20.5f;
    G::nowplayercnt = 3;
    G::mincameraposy = -21.5f;
    G::nowgoalcnt = 22;
    G::iscontinue = true;
    G::magicalpower = 23.5f;
    G::maxmagicalpower = 24.5f;
    G::magicalmode = true;
    G::mapclearcnt.fill(9);
    G::isRewardSuccessed = true;
    G::isquestcomplete = true;
    G::questnum = 25;
    G::questparam = 26;
    G::questreward = 27;
    G::queststartmileage = 28;
    G::questprogress.fill(29);
    // One altered text is enough to make the dump differ from kPristine if a restore leaves the
    // texts out.
    G::questdetail[1][0] = "changed";
}

// Runs `op` on a scribbled record and checks that exactly the fields in `expected` changed, to
// those values.
void expectOnlyChanges(void (*op)(), const json& expected) {
    scribbleOverEveryField();
    json before = json::parse(GlobalControllerJson::dump());
    op();
    json after = json::parse(GlobalControllerJson::dump());
    // Walks the keys of the dump rather than those of `expected`, so a field the caller did not
    // list is held to its scribbled value.
    for (auto& [key, value] : after.items()) {
        if (expected.contains(key))
            EXPECT_EQ(value, expected[key]) << key;
        else
            EXPECT_EQ(value, before[key]) << key << " must be left alone";
    }
    // The loop above does not reach an expected key that the dump lacks, so a misspelt name would
    // go unnoticed without this one.
    for (auto& [key, value] : expected.items())
        EXPECT_TRUE(after.contains(key)) << key;
}

} // namespace

TEST_F(GlobalControllerTest, StartsWithTheInitialiserValues) {
    // Reads the copy taken at start-up and not the live record: SetUp has already called
    // restoreStartValues by now, which would hide a wrong initialiser.
    json j = json::parse(kPristine);
    EXPECT_EQ(j["nowgamemode"], G::MODE_CHARACTER_SELECT);
    EXPECT_EQ(j["totalstarcnt"], 500);
    EXPECT_EQ(j["nowstage"], 0);
    // Compared exactly with the double 0.1, so the dump has to write the volume as 0.1. A float
    // widened to double first would read back as 0.10000000149 and fail.
    EXPECT_EQ(j["bgmvolume"], 0.1);
    EXPECT_EQ(j["sevolume"], 0.1);
    EXPECT_EQ(j["viberation"], true);
    EXPECT_EQ(j["characterlevel"], json(std::vector<int>(20, 0)));
    EXPECT_EQ(j["opencharacternum"], 1);
    EXPECT_TRUE(j["partymemberid"].is_null()) << "no party array before the first Initialize";
    EXPECT_EQ(j["nowjumppower"], 1000.0);
    EXPECT_EQ(j["nowmovespeed"], 12.0);
    EXPECT_EQ(j["maxmagicalpower"], 100.0);
    EXPECT_EQ(j["mapclearcnt"], json(std::vector<int>(8, 0)));
    EXPECT_EQ(j["questprogress"], json(std::vector<int>(32, 0)));
}

TEST_F(GlobalControllerTest, RestoreStartValuesUndoesEverything) {
    scribbleOverEveryField();
    // Shortens the list too, so the restore must bring back its 20 entries and not just zero those
    // that are left.
    G::characterlevel.resize(3);
    G::restoreStartValues();
    EXPECT_EQ(GlobalControllerJson::dump(), kPristine);
}

// Star total, volumes, roster levels and quest are not listed, so they must survive a new run. Two
// results differ from the program's start: mapclearcnt becomes 1 in all 8 entries instead of 0,
// and the party becomes four zeros instead of null.
TEST_F(GlobalControllerTest, InitializeResetsOnlyTheRun) {
    expectOnlyChanges(&G::Initialize, {
                                          {"partymemberid", {0, 0, 0, 0}},
                                          {"getstarcnt", 0},
                                          {"getnowstagemileage", 0},
                                          {"gettotalmileage", 0},
                                          {"oldgettotalmileage", 0},
                                          {"nextstagemileage", 0},
                                          {"nowknockout", 0},
                                          {"nowcombo", 0},
                                          {"bestcombo", 0},
                                          {"nowjumppower", 1000.0},
                                          {"nowmovespeed", 12.0},
                                          {"addmovespeed", 0.0},
                                          {"nowplayercnt", 0},
                                          {"mincameraposy", 0.0},
                                          {"nowgoalcnt", 0},
                                          {"iscontinue", false},
                                          {"magicalpower", 0.0},
                                          {"maxmagicalpower", 100.0},
                                          {"magicalmode", false},
                                          {"mapclearcnt", std::vector<int>(8, 1)},
                                          {"isRewardSuccessed", false},
                                      });
}

// The run's own counts must stay, for example nowknockout at its scribbled 15.
TEST_F(GlobalControllerTest, ClearQuestCountForgetsOnlyTheQuest) {
    expectOnlyChanges(&G::clearQuestCount, {
                                               {"isquestcomplete", false},
                                               {"questnum", 0},
                                               {"questparam", 0},
                                               {"questreward", 0},
                                               {"queststartmileage", 0},
                                               {"questprogress", std::vector<int>(32, 0)},
                                           });
}

TEST_F(GlobalControllerTest, CountsOpenRosterCards) {
    struct Case {
        std::vector<int32_t> levels;
        int32_t open;
    };
    // Three cards at level 1 give 3. Quillon at 2 and Nimbrett at -1 raise that to 5, and the
    // entries from index 20 on leave it at 5.
    std::vector<int32_t> initial(20, 0);
    initial[G::Tessaly] = initial[G::InitializeCard] = initial[G::Credit] = 1;
    std::vector<int32_t> bought = initial;
    bought[G::Quillon] = 2;
    bought[G::Nimbrett] = -1; // any non-zero level is open
    std::vector<int32_t> longer = bought;
    longer.insert(longer.end(), {1, 1, 1}); // entries past the roster belong to no card
    for (const Case& c : {Case{initial, 3}, Case{bought, 5}, Case{longer, 5},
                          Case{std::vector<int32_t>(20, 0), 0}, Case{{}, 0}}) {
        // No reset happens between cases, so going from 5 down to 0 shows that the count is set
        // anew and not added to. The empty list must give 0 without a read past its end.
        G::characterlevel = c.levels;
        G::checkOpenCharacterNum();
        EXPECT_EQ(G::opencharacternum, c.open) << json(c.levels).dump();
    }
}

TEST_F(GlobalControllerTest, VibratesOnlyWhereTheDeviceCan) {
    int vibrations = 0;
    G::setVibration(0.5f); // the default device cannot: nothing happens, nothing fails

    // The callbacks are, in order, the ability query, the vibration and the URL opener. The null
    // opener is what the openUrl check at the end relies on.
    eng::Device::install({[] { return false; }, [&] { ++vibrations; }, nullptr});
    G::setVibration(0.5f);
    EXPECT_EQ(vibrations, 0);

    eng::Device::install({[] { return true; }, [&] { ++vibrations; }, nullptr});
    // Strengths 0 and 3 give one vibration each, hence 2: the argument neither holds a call back
    // nor reaches the callback, which takes none.
    G::setVibration(0.0f);
    G::setVibration(3.0f);
    EXPECT_EQ(vibrations, 2);
    EXPECT_FALSE(eng::Device::openUrl("https://example.invalid/")) << "no browser installed";
}

TEST_F(GlobalControllerTest, QuestTextsAreTheJapaneseTableAndItsEnglishRow) {
    ASSERT_EQ(G::questdetail.size(), 2u);
    for (int lang : {G::JAPANESE, G::ENGLISH}) {
        // A set drops duplicates, so one text used twice among 32 would leave 31.
        std::set<std::string> distinct(G::questdetail[size_t(lang)].begin(),
                                       G::questdetail[size_t(lang)].end());
        EXPECT_EQ(distinct.size(), 32u) << "every quest has words of its own, row " << lang;
    }
    EXPECT_EQ(G::questdetail[G::ENGLISH][G::PLACE_MEADOW], "Clear the Meadow");
    EXPECT_EQ(G::questdetail[G::ENGLISH][G::ENEMY_TRAMPLING], "Stomp on monsters");
    EXPECT_EQ(G::questdetail[G::JAPANESE][G::PLACE_MEADOW], "ステージ周回：草原");
    EXPECT_EQ(G::questdetail[G::JAPANESE][G::PLACE_CATSLE], "ステージ周回：城内");
    EXPECT_EQ(G::questdetail[G::JAPANESE][G::ENEMY_OBSTACLE], "破壊：障害物");
    EXPECT_EQ(G::questdetail[G::JAPANESE][G::ENEMY_REDFLOG], "討伐：イチゴヤドクガエル");
    EXPECT_EQ(G::questdetail[G::JAPANESE][G::ENEMY_KINGDOMKNIGHT], "討伐：重騎士");
    EXPECT_EQ(G::questdetail[G::JAPANESE][G::MAGICALPOWER], "発動：マジカルパワー");
    EXPECT_EQ(G::questdetail[G::JAPANESE][G::ENEMY_TRAMPLING], "討伐方法：踏みつけ");
    // Full-width digit and colon, byte for byte.
    EXPECT_EQ(G::questdetail[G::JAPANESE][G::DOUBLEJUMP_COUNT],
              "\xE8\xA1\x8C\xE5\x8B\x95\xEF\xBC\x9A\xEF\xBC\x92\xE6\xAE\xB5\xE3\x82\xB8\xE3\x83"
              "\xA3\xE3\x83\xB3\xE3\x83\x97");
}

TEST_F(GlobalControllerTest, JsonDumpHoldsEveryFieldUnderItsName) {
    // Turns the party from null into four zeros, which the partymemberid check below needs.
    G::Initialize();
    G::nowstage = G::Catsle;
    G::langsetting = G::ENGLISH;
    json j = json::parse(GlobalControllerJson::dump(2));
    // Equals the number of assignments in scribbleOverEveryField, so a field added to the dump has
    // to be counted here and scribbled there.
    EXPECT_EQ(j.size(), 39u);
    // Plain json sorts its keys and would lose the order being checked; ordered_json keeps it.
    auto ordered = nlohmann::ordered_json::parse(GlobalControllerJson::dump());
    EXPECT_EQ(ordered.begin().key(), "nowgamemode") << "fields in declaration order";
    EXPECT_EQ((--ordered.end()).key(), "questdetail");
    EXPECT_EQ(j["nowstage"], 7);
    EXPECT_EQ(j["langsetting"], 1);
    EXPECT_EQ(j["partymemberid"], json({0, 0, 0, 0}));
    EXPECT_EQ(j["mapclearcnt"], json(std::vector<int>(8, 1)));
    EXPECT_EQ(j["questdetail"][0][30], "行動：２段ジャンプ");
    EXPECT_EQ(j["questdetail"][1][30], "Double jump");
    EXPECT_FALSE(j.contains("MAXPARTYMEMBER")) << "constants are left out";
    EXPECT_EQ(GlobalControllerJson::dump().find('\n'), std::string::npos);
}
