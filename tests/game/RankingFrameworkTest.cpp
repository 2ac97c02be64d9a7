// The board framework on its own: score texts, reading stored scores back, the boards asset's
// checks and the loader's refusals.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/online/NumberScore.h"
#include "game/online/RankingBoards.h"
#include "game/online/RankingLoader.h"
#include "game/online/TimeScore.h"
#include "support/EngineFixture.h"

namespace {

using eng::Log;

TEST(RankingScores, NumbersReadInTheirDefaultFormOrTheBoardsPattern) {
    struct Case {
        double value;
        const char* format;
        const char* shown;
    };
    // An empty format gives the default form. The other rows show rounding to the pattern's places
    // (12345.6 reads 12,346), a half going away from zero (-3.25 reads -3.3), an optional digit
    // dropped (0.5 under 0.0#), quoted text copied as it is, and the percent sign multiplying by
    // 100.
    const Case cases[] = {
        {1500, "", "1500"},     {12.5, "", "12.5"},        {12345.6, "#,0m", "12,346m"},
        {2, "0.00", "2.00"},    {0.5, "0.0#", "0.5"},      {1234567, "#,0", "1,234,567"},
        {-3.25, "0.0", "-3.3"}, {7, "'No.'000", "No.007"}, {0.25, "0%", "25%"}};
    for (const Case& c : cases) {
        NumberScore s(c.value, c.format);
        EXPECT_EQ(s.TextForDisplay(), c.shown) << c.format;
        // The pattern shapes the text only; the value keeps the digits that the display rounds
        // away.
        EXPECT_EQ(s.Value(), c.value);
        EXPECT_EQ(s.Type(), ScoreType::Number);
    }
    EXPECT_EQ(NumberScore(12345.6, "#,0m").TextForSave(), "12345.6") << "saved in full";
}

TEST(RankingScores, TimesReadAsTheZeroDatePlusTheirSpan) {
    // The span counts ticks of 100 ns, ten million to the second.
    const TimeScore::TimeSpan t(832'500'000); // 83.25 s
    EXPECT_EQ(TimeScore(t, "mm:ss.ff").TextForDisplay(), "01:23.25");
    // With no format the default date and time form is used, which shows whole seconds and drops
    // the .25.
    EXPECT_EQ(TimeScore(t, "").TextForDisplay(), "01/01/0001 00:01:23");
    EXPECT_EQ(TimeScore(t, "m'分'ss'秒'").TextForDisplay(), "1分23秒");
    // 864,000,000,000 ticks are one day. Forty days after 1 January of year 1 is 10 February: 30
    // days reach 31 January and 10 more follow.
    EXPECT_EQ(TimeScore(TimeScore::TimeSpan(864'000'000'000 * 40), "yyyy-MM-dd").TextForDisplay(),
              "0001-02-10");
    EXPECT_EQ(TimeScore(t, "").TextForSave(), "832500000");
    EXPECT_EQ(TimeScore(t, "").Value(), 832500000.0);
    // A negative span has no date before the zero date to stand for it, so the text is that of the
    // positive span with a minus sign in front.
    EXPECT_EQ(TimeScore(TimeScore::TimeSpan(-832'500'000), "mm:ss").TextForDisplay(), "-01:23");
}

TEST(RankingScores, StoredTextsAreReadBackAsTheBoardsKindOrRefused) {
    Log::clearCapture();
    // A default RankingInfo is a number board; the time board below has to set its Type.
    RankingInfo numbers;
    auto n = numbers.BuildScore("1500");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Value(), 1500);
    RankingInfo times;
    times.Type = ScoreType::Time;
    auto t = times.BuildScore("832500000");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Type(), ScoreType::Time);
    // The whole text must be a finite number: a trailing space, a nan and a value too large for a
    // double are refused like plain words, each with a null result.
    for (const char* bad : {"abc", "", "12 ", "nan", "1e999"})
        EXPECT_EQ(numbers.BuildScore(bad), nullptr) << bad;
    // Time scores are stored as whole ticks, so a fraction that a number board would accept is
    // refused here.
    EXPECT_EQ(times.BuildScore("1.5"), nullptr);
    EXPECT_TRUE(Log::contains("不正なデータが渡されました。[abc]"));
    EXPECT_TRUE(Log::contains("不正なデータが渡されました。[1.5]"));
}

TEST(RankingBoardsAsset, LookupsAndDuplicateClassesAreReported) {
    Log::clearCapture();
    RankingBoards none;
    EXPECT_EQ(none.GetRankingInfo(0), nullptr);
    EXPECT_TRUE(Log::contains("ランキング設定が１つも見つかりませんでした。"));

    RankingBoards boards;
    // B is the first name to repeat when reading down the list, but A is the first entry that
    // shares its name. The check must report A, once, and then stop.
    for (const char* cls : {"A", "B", "B", "A"}) {
        RankingInfo i;
        i.ClassName = cls;
        boards.items.push_back(i);
    }
    // The id is the index into items, and the result points into that vector, so adding boards
    // later can invalidate it.
    EXPECT_EQ(boards.GetRankingInfo(2), &boards.items[2]);
    EXPECT_EQ(boards.GetRankingInfo(4), nullptr);
    EXPECT_TRUE(Log::contains("存在しないランキングIDが指定されました。指定可能[0~3] 指定[4]"));
    EXPECT_EQ(boards.GetRankingInfo(-1), nullptr);
    EXPECT_TRUE(Log::contains("存在しないランキングIDが指定されました。指定可能[0~3] 指定[-1]"));
    boards.CheckDuplicateClassName();
    EXPECT_EQ(Log::count("いくつかのRanking設定でClassNameが重複しています。ClassName=[A]"), 1);
    EXPECT_FALSE(Log::containsFragment("ClassName=[B]")) << "the first shared class only";
}

class RankingLoaderTest : public test::EngineFixture {};

// A score of the wrong kind, or no board: nothing opens.
TEST_F(RankingLoaderTest, TheBoardOpensOnlyWithAScoreOfItsKind) {
    // The loader is given only the address of this local, so the boards must outlive the loader's
    // use of them.
    RankingBoards boards;
    boards.items.push_back(RankingInfo{});
    RankingLoader* loader = nullptr;
    openScene("Result", [&](eng::Scene& s) {
        loader = s.createObject("RankingLoader")->addComponent<RankingLoader>();
        loader->RankingBoards = &boards;
    });
    EXPECT_EQ(RankingLoader::Instance(), loader);
    // The first refusal is a time sent to a number board, the second an id with no board behind
    // it. Both must leave no scene request and no current ranking.
    EXPECT_FALSE(loader->SendScoreAndShowRanking(TimeScore::TimeSpan(5), 0));
    EXPECT_TRUE(Log::contains("スコアの型が違います。"));
    EXPECT_FALSE(loader->SendScoreAndShowRanking(100.0, 3));
    EXPECT_FALSE(eng::SceneManager::hasPendingRequests());
    EXPECT_FALSE(loader->CurrentRanking.has_value());

    EXPECT_TRUE(loader->SendScoreAndShowRanking(100.0, 0));
    ASSERT_TRUE(loader->LastScore);
    EXPECT_EQ(loader->LastScore->TextForDisplay(), "100");
    EXPECT_TRUE(eng::SceneManager::hasPendingRequests()) << "\"Ranking\" opens at the frame's end";

    openScene("Elsewhere");
    // Clearing the capture ensures that the message checked below comes from the Instance call
    // that follows.
    Log::clearCapture();
    EXPECT_EQ(RankingLoader::Instance(), nullptr) << "the old loader went with its scene";
    EXPECT_TRUE(Log::contains("RankingLoaderis nothing"));
}

} // namespace
