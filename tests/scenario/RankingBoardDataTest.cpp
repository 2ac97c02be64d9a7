// The board with records a real service would not hand out (fields that cannot be used) and with
// answers that fail or never come: the lists stay whole, nothing crashes, nothing waits forever.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "game/online/OnlineServices.h"
#include "game/online/RankingNode.h"
#include "game/online/RankingSceneManager.h"
#include "game/state/GlobalController.h"
#include "support/HomeFixture.h"

#include <deque>

namespace {

using eng::net::CallId;
using eng::net::Error;
using eng::net::Record;
using eng::net::Result;

/// A backend that answers from tables, on the next poll; counts can be held back forever.
class ScriptedBackend : public eng::net::BackendClient {
public:
    std::vector<Record> all;    // what finds without conditions return (skip and limit apply)
    std::optional<Record> mine; // what the own-record find returns
    std::optional<Result<int64_t>> countAnswer; // none: the count never answers
    int counts = 0;

    CallId find(eng::net::FindQuery q, FindCallback done) override {
        std::vector<Record> out;
        if (!q.equalTo.empty()) {
            if (mine) out.push_back(*mine);
        } else {
            for (size_t i = size_t(q.skip);
                 i < all.size() && out.size() < size_t(q.limit.value_or(100)); ++i)
                out.push_back(all[i]);
        }
        later([done, out] { done(out); });
        return ++ids_;
    }
    CallId count(eng::net::CountQuery, CountCallback done) override {
        ++counts;
        if (countAnswer) later([done, a = *countAnswer] { done(a); });
        return ++ids_;
    }
    CallId save(Record, SaveCallback done) override {
        later([done] { done(Error{500, "internal", "not in this test"}); });
        return ++ids_;
    }
    CallId signUp(std::string, std::string, UserCallback) override { return ++ids_; }
    CallId logIn(std::string, std::string, UserCallback) override { return ++ids_; }
    CallId logOut(DoneCallback) override { return ++ids_; }
    std::optional<eng::net::User> currentUser() const override { return std::nullopt; }
    void poll() override {
        auto now = std::move(queue_);
        queue_.clear();
        for (auto& fn : now)
            fn();
    }
    bool cancel(CallId) override { return false; }
    size_t pendingCalls() const override { return queue_.size(); }
    void setTimeout(std::chrono::milliseconds) override {}

private:
    void later(std::function<void()> fn) { queue_.push_back(std::move(fn)); }
    std::deque<std::function<void()>> queue_;
    CallId ids_ = 0;
};

Record record(const std::string& name, eng::net::Value score, eng::net::Value character) {
    Record r("HiScore");
    r.objectId = "id-" + name;
    r.set("name", name);
    r.set("score", std::move(score));
    r.set("characterid", std::move(character));
    r.set("knockout", 1);
    r.set("combo", 2);
    return r;
}

class RankingBoardDataTest : public test::HomeFixture {
protected:
    ScriptedBackend* install() {
        auto b = std::make_unique<ScriptedBackend>();
        ScriptedBackend* raw = b.get();
        installBackend(std::move(b));
        return raw;
    }
    RankingSceneManager* openBoard(int frameBudget = 900) {
        GlobalController::iscontinue = true;
        GlobalController::gettotalmileage = 800;
        open("RankingBoard");
        RankingSceneManager* board = nullptr;
        framesUntil(
            [&] {
                eng::GameObject* o = eng::GameObject::find("RankingSceneManager");
                board = o ? o->getComponent<RankingSceneManager>() : nullptr;
                return board && board->hasStarted() && !board->isBusy();
            },
            frameBudget);
        return board;
    }
    static std::vector<RankingNode*> nodes(const eng::Ref<eng::RectTransform>& list) {
        std::vector<RankingNode*> out;
        for (const auto& child : list->gameObject().children())
            if (!child->isDestroyed()) out.push_back(child->getComponent<RankingNode>());
        return out;
    }
};

// A character outside the icon table, one that is not a number, a score that is not a number,
// and one that is no valid text at all: every row is shown, in order, and marked.
TEST_F(RankingBoardDataTest, UnusableFieldsAreMarkedAndTheListStaysWhole) {
    ScriptedBackend* b = install();
    b->all = {record("Good", 900.0, int64_t(3)), record("Alien", 800.0, int64_t(99)),
              record("Words", 700.0, "lion"), record("Broken", "many", int64_t(1)),
              record("Negative", 600.0, int64_t(-1))};
    RankingSceneManager* board = openBoard();
    ASSERT_NE(board, nullptr);
    auto rows = nodes(board->scrollViewTopContent);
    ASSERT_EQ(rows.size(), 5u);
    const char* names[] = {"Good", "Alien", "Words", "Broken", "Negative"};
    const char* scores[] = {"900", "800", "700", "エラー", "600"};
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_NE(rows[i], nullptr);
        EXPECT_EQ(rows[i]->NoText->text, std::to_string(i + 1));
        EXPECT_EQ(rows[i]->NameText->text, names[i]);
        EXPECT_EQ(rows[i]->ScoreText->text, scores[i]);
        // Unknown characters get the unknown face, never another character's.
        const bool known = i == 0 || i == 3;
        EXPECT_EQ(rows[i]->CharacterImage->sprite == board->unknownfaceicon, !known) << i;
        EXPECT_NE(rows[i]->CharacterImage->sprite, nullptr);
    }
    EXPECT_TRUE(eng::Log::contains("不正なデータが渡されました。[many]"));
}

// The registered score is unreadable: "エラー", no rank is asked for, the list around the player
// says it is unavailable, and nothing is offered for sending.
TEST_F(RankingBoardDataTest, AnUnreadableRegisteredScoreLeavesTheRankUnsetAndSendingOff) {
    ScriptedBackend* b = install();
    b->mine = record("Me", "lots", int64_t(42));
    b->all = {*b->mine};
    eng::Prefs::setString("board_HiScore_objectId", "id-Me");
    RankingSceneManager* board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->highScoreLabel->text, "エラー");
    EXPECT_EQ(board->highScoreCharacterImage->sprite, board->unknownfaceicon);
    EXPECT_EQ(b->counts, 0);
    EXPECT_EQ(board->currentRank, 0);
    auto around = nodes(board->scrollViewMyRankContent);
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(board->scrollViewMyRankContent->gameObject().children()[0]->name(),
              "RankingUnavailableNode");
    EXPECT_FALSE(interactable("SendScore"));
}

// The rank count fails, or never answers: the list around the player shows it is unavailable
// (at once, or after the wait limit) and the send decision still comes.
TEST_F(RankingBoardDataTest, ARankThatNeverComesEndsTheWaitAndTheDecisionFollows) {
    for (bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "the count fails" : "the count never answers");
        eng::Log::clearCapture();
        ScriptedBackend* b = install();
        b->mine = record("Me", 500.0, int64_t(2));
        b->all = {*b->mine};
        if (answers) b->countAnswer = Result<int64_t>(Error{500, "internal", "database away"});
        eng::Prefs::setString("board_HiScore_objectId", "id-Me");
        const int64_t before = eng::Time::frameCount();
        RankingSceneManager* board = openBoard(2000);
        ASSERT_NE(board, nullptr);
        ASSERT_FALSE(board->isBusy());
        const int64_t waited = eng::Time::frameCount() - before;
        if (answers) {
            EXPECT_TRUE(eng::Log::contains("周囲ランキング：件数取得失敗"));
            EXPECT_LT(waited, 30) << "a failed count ends the wait at once";
        } else {
            EXPECT_GE(waited, int64_t(RankingSceneManager::kNeighborWaitLimit * 60));
            EXPECT_LT(waited, int64_t((RankingSceneManager::kNeighborWaitLimit + 1) * 60));
        }
        EXPECT_EQ(board->scrollViewMyRankContent->gameObject().children().size(), 1u);
        EXPECT_EQ(board->scrollViewMyRankContent->gameObject().children()[0]->name(),
                  "RankingUnavailableNode");
        EXPECT_TRUE(interactable("SendScore")) << "800 beats 500";
        EXPECT_TRUE(eng::Log::contains("登録済みスコア:500 今回スコア:800 ハイスコア更新:True"));
    }
}

} // namespace
