// The ranking board over the result screen, on the embedded service: the own record, the send
// decision, sending (first record, better run, stale id, lost key), the lists and their windows,
// and a service that cannot be reached.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/online/NameLimits.h"
#include "game/online/OnlineServices.h"
#include "game/online/RankingLoader.h"
#include "game/online/RankingNode.h"
#include "game/online/RankingSceneManager.h"
#include "game/state/GlobalController.h"
#include "support/HomeFixture.h"

#include "backend/AccountService.h"
#include "backend/EmbeddedBackendClient.h"
#include "backend/Schema.h"
#include "engine/ui/InputField.h"

#include <filesystem>
#include <functional>
#include <limits>

namespace {

using eng::net::FindQuery;
using eng::net::Record;
using eng::net::Result;

constexpr const char* kIdKey = "board_HiScore_objectId";
constexpr const char* kWriteKeyKey = "board_HiScore_writeKey";

struct Row {
    std::string no, name, score;
    bool face = false;
    bool operator==(const Row&) const = default;
};

/// The game's client with a service in the way: the answers to saves can be held back until
/// release() (the player can leave the board while a save is under way), and the look-up of the
/// device's own record can fail while everything else works.
class ShakyService : public eng::net::BackendClient {
public:
    explicit ShakyService(std::unique_ptr<eng::net::BackendClient> inner)
        : inner_(std::move(inner)) {}

    bool holdSaves = false;
    bool failOwnLookups = false;
    /// Every save is answered with this error (none: the service's own answer).
    std::optional<eng::net::Error> saveError;
    int saves = 0;
    /// Every count answers this number (none: the service's own count).
    std::optional<int64_t> countAnswer;

    eng::net::CallId find(FindQuery q, FindCallback done) override {
        const bool own = !q.equalTo.empty() && q.equalTo.front().field == "objectId";
        if (own && failOwnLookups) {
            // Answered on the next poll, as a call that timed out.
            failed_.push_back([done] {
                done(eng::net::Error{0, "timeout", "The call timed out."});
            });
            return ++failedCalls_;
        }
        return inner_->find(std::move(q), std::move(done));
    }
    eng::net::CallId count(eng::net::CountQuery q, CountCallback done) override {
        if (!countAnswer) return inner_->count(std::move(q), std::move(done));
        failed_.push_back([done, n = *countAnswer] { done(n); });
        return ++failedCalls_;
    }
    eng::net::CallId save(Record r, SaveCallback done) override {
        ++saves;
        if (saveError) {
            failed_.push_back([done, e = *saveError] { done(e); });
            return ++failedCalls_;
        }
        if (!holdSaves) return inner_->save(std::move(r), std::move(done));
        return inner_->save(std::move(r), [this, done](Result<Record> answer) {
            held_.push_back([done, answer] { done(answer); });
        });
    }
    eng::net::CallId signUp(std::string u, std::string p, UserCallback done) override {
        return inner_->signUp(std::move(u), std::move(p), std::move(done));
    }
    eng::net::CallId logIn(std::string u, std::string p, UserCallback done) override {
        return inner_->logIn(std::move(u), std::move(p), std::move(done));
    }
    eng::net::CallId logOut(DoneCallback done) override { return inner_->logOut(std::move(done)); }
    std::optional<eng::net::User> currentUser() const override { return inner_->currentUser(); }
    void poll() override {
        auto due = std::move(failed_);
        failed_.clear();
        for (auto& fn : due)
            fn();
        inner_->poll();
    }
    bool cancel(eng::net::CallId id) override { return inner_->cancel(id); }
    size_t pendingCalls() const override {
        return inner_->pendingCalls() + held_.size() + failed_.size();
    }
    void setTimeout(std::chrono::milliseconds t) override { inner_->setTimeout(t); }

    /// Saves the service has answered whose answers are held back.
    size_t held() const { return held_.size(); }
    /// Hands the held answers to their callbacks.
    void release() {
        auto due = std::move(held_);
        held_.clear();
        for (auto& fn : due)
            fn();
    }

private:
    std::unique_ptr<eng::net::BackendClient> inner_;
    // Answers made up here, delivered on the next poll.
    std::vector<std::function<void()>> held_, failed_;
    eng::net::CallId failedCalls_ = 1u << 30;
};

class RankingBoardTest : public test::HomeFixture {
protected:
    /// Saves a HiScore record through the game's client; returns it as stored.
    Record seed(const std::string& name, double score, int character = 0, int knockout = 0,
                int combo = 0) {
        Record r("HiScore");
        r.set("name", name);
        r.set("score", score);
        r.set("characterid", character);
        r.set("knockout", knockout);
        r.set("combo", combo);
        auto saved =
            call<Result<Record>>([&](auto done) { OnlineServices::backend()->save(r, done); });
        EXPECT_TRUE(saved.ok()) << saved.error().message;
        return saved.value();
    }

    /// The state a run leaves behind when it ends with `mileage`.
    void afterRun(int mileage, int character = 2, int knockout = 7, int combo = 3) {
        GlobalController::iscontinue = true;
        GlobalController::gettotalmileage = mileage;
        GlobalController::selectedplayerid = character;
        GlobalController::nowknockout = knockout;
        GlobalController::bestcombo = combo;
    }

    /// Opens the result screen and waits until the board has finished its first load.
    RankingSceneManager& openBoard() {
        open("RankingBoard");
        return waitForBoard();
    }

    /// Opens the board scene over a scene of its own, through a loader with `boards`.
    RankingSceneManager& openBoardWith(const RankingBoards& boards, double score) {
        const RankingBoards* asset = &boards;
        openScene("BoardHost", [asset, score](eng::Scene& s) {
            auto* loader = s.createObject("RankingLoader")->addComponent<RankingLoader>();
            loader->RankingBoards = asset;
            loader->SendScoreAndShowRanking(score, 0);
        });
        return waitForBoard();
    }

    RankingSceneManager& waitForBoard() {
        RankingSceneManager* board = nullptr;
        EXPECT_TRUE(framesUntil([&] {
            eng::GameObject* o = eng::GameObject::find("RankingSceneManager");
            board = o ? o->getComponent<RankingSceneManager>() : nullptr;
            return board && board->hasStarted() && !board->isBusy();
        })) << "the board did not finish loading";
        if (!board) throw std::runtime_error("no board");
        return *board;
    }

    bool waitIdle(RankingSceneManager& board) {
        frames(1);
        return framesUntil([&] { return !board.isBusy(); });
    }

    static std::vector<Row> rows(const eng::Ref<eng::RectTransform>& list) {
        std::vector<Row> out;
        if (!list) return out;
        for (const auto& child : list->gameObject().children()) {
            if (child->isDestroyed()) continue;
            if (auto* node = child->getComponent<RankingNode>())
                out.push_back(
                    {node->NoText->text, node->NameText->text, node->ScoreText->text,
                     node->CharacterImage->enabled() && node->CharacterImage->sprite != nullptr});
            else
                out.push_back({"", child->name(), ""});
        }
        return out;
    }
    static std::string text(const eng::Ref<eng::Label>& l) { return l ? l->text : "<none>"; }

    /// Puts a ShakyService in front of a fresh client on this test's data folder.
    ShakyService& shakyService() {
        OnlineServices::setBackend(nullptr);
        backend::EmbeddedClientSettings s;
        s.dataDir = data.path();
        s.passwordHashing = backend::PasswordHashing::TestOnlyFast;
        auto shaky =
            std::make_unique<ShakyService>(std::make_unique<backend::EmbeddedBackendClient>(s));
        ShakyService& ref = *shaky;
        installBackend(std::move(shaky));
        return ref;
    }
};

// A device that never sent: dashes for the own record, the top list, nothing around the player,
// and the send button offered exactly when the run went somewhere.
TEST_F(RankingBoardTest, WithoutAStoredIdTheRecordIsDashesAndSendingNeedsAMileage) {
    seed("Alpha", 3000, 1);
    seed("Beta", 2000, 4);
    seed("Gamma", 1000, 9);
    for (int mileage : {0, 1500}) {
        SCOPED_TRACE(mileage);
        eng::Log::clearCapture();
        afterRun(mileage);
        RankingSceneManager& board = openBoard();
        EXPECT_EQ(text(board.highScoreLabel), "-----");
        EXPECT_EQ(text(board.highComboLabel), "----");
        EXPECT_EQ(text(board.highKnockoutLabel), "----");
        EXPECT_FALSE(board.highScoreCharacterImage->enabled());
        EXPECT_EQ(text(board.scoreLabel), std::to_string(mileage));
        EXPECT_EQ(text(board.comboLabel), "3");
        EXPECT_EQ(text(board.knockoutLabel), "7");
        EXPECT_EQ(text(board.captionLabel), "ハイスコアランキング");
        EXPECT_EQ(rows(board.scrollViewTopContent),
                  (std::vector<Row>{{"1", "Alpha", "3000", true},
                                    {"2", "Beta", "2000", true},
                                    {"3", "Gamma", "1000", true}}));
        EXPECT_TRUE(rows(board.scrollViewMyRankContent).empty());
        EXPECT_TRUE(eng::Log::contains("データ取得 : 3件"));
        EXPECT_TRUE(eng::Log::contains("board_HiScore_objectId="));
        EXPECT_EQ(interactable("SendScore"), mileage != 0);
    }
}

// The send decision against a registered 1200: strictly better only, on either order.
TEST_F(RankingBoardTest, OnlyAStrictlyBetterRunIsOfferedOnEitherOrder) {
    Record mine = seed("Me", 1200, 5, 4, 2);
    eng::Prefs::setString(kIdKey, *mine.objectId);
    struct Case {
        ScoreOrder order;
        int run;
        bool offered;
    };
    const Case cases[] = {{ScoreOrder::OrderByDescending, 1200, false},
                          {ScoreOrder::OrderByAscending, 1200, false},
                          {ScoreOrder::OrderByDescending, 1500, true},
                          {ScoreOrder::OrderByAscending, 1500, false},
                          {ScoreOrder::OrderByAscending, 1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.order)) + " " + std::to_string(c.run));
        eng::Log::clearCapture();
        afterRun(c.run);
        RankingBoards boards;
        boards.items.push_back(
            RankingInfo{"ハイスコア", "HiScore", ScoreType::Number, c.order, ""});
        RankingSceneManager& board = openBoardWith(boards, c.run);
        EXPECT_EQ(text(board.highScoreLabel), "1200");
        EXPECT_EQ(text(board.highComboLabel), "2");
        EXPECT_EQ(text(board.highKnockoutLabel), "4");
        EXPECT_EQ(board.nameInputField->text(), "Me");
        EXPECT_EQ(interactable("SendScore"), c.offered);
        EXPECT_TRUE(eng::Log::contains("登録済みスコア:1200 今回スコア:" + std::to_string(c.run) +
                                       " ハイスコア更新:" + (c.offered ? "True" : "False")));
    }
}

// Registered 1200, run 1500: offered, sent under the same id, labels and lists show the run.
TEST_F(RankingBoardTest, ABetterRunIsSentUnderTheSameIdAndTheListsReload) {
    seed("Rival", 1400, 1);
    Record mine = seed("Me", 1200, 5, 4, 2);
    seed("Low", 100, 3);
    eng::Prefs::setString(kIdKey, *mine.objectId);
    afterRun(1500, 2, 9, 6);
    RankingSceneManager& board = openBoard();
    EXPECT_TRUE(eng::Log::contains("登録済みスコア:1200 今回スコア:1500 ハイスコア更新:True"));
    EXPECT_TRUE(eng::Log::contains("周囲ランキング：件数取得成功:1"));
    EXPECT_EQ(board.currentRank, 2);
    EXPECT_EQ(rows(board.scrollViewMyRankContent).size(), 3u);
    ASSERT_TRUE(interactable("SendScore"));

    eng::UiSystem::typeText("nameInputField", "Winner");
    ASSERT_TRUE(eng::UiSystem::tap("SendScore"));
    EXPECT_EQ(text(board.highScoreLabel), "送信中...");
    EXPECT_FALSE(interactable("SendScore"));
    ASSERT_TRUE(waitIdle(board));
    EXPECT_EQ(text(board.highScoreLabel), "1500");
    EXPECT_EQ(text(board.highComboLabel), "6");
    EXPECT_EQ(text(board.highKnockoutLabel), "9");
    EXPECT_EQ(eng::Prefs::getString(kIdKey, ""), *mine.objectId);
    EXPECT_EQ(rows(board.scrollViewTopContent), (std::vector<Row>{{"1", "Winner", "1500", true},
                                                                  {"2", "Rival", "1400", true},
                                                                  {"3", "Low", "100", true}}));
    EXPECT_EQ(board.currentRank, 1);
    EXPECT_FALSE(interactable("SendScore")) << "one send per board";

    auto back = call<Result<std::vector<Record>>>([&](auto done) {
        OnlineServices::backend()->find(
            FindQuery("HiScore").whereEqualTo("objectId", *mine.objectId), done);
    });
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back.value().size(), 1u);
    EXPECT_EQ(back.value()[0].text("score"), "1500");
    EXPECT_EQ(back.value()[0].text("characterid"), "2");
}

// A player who rises from 25th to 1st sees the window around the new rank, with their own row,
// and the board's usual log lines for the new count and window.
TEST_F(RankingBoardTest, AfterASendTheNeighbourWindowCentresOnTheNewRank) {
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 at -O3 reports an overlap in std::string's copy of a one-character literal that cannot
// happen (a false -Wrestrict, GCC bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    for (int i = 1; i <= 30; ++i)
        if (i != 25) seed("P" + std::to_string(i), 10000 - 100 * i, i % 18);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    Record mine = seed("Me", 10000 - 2500, 5);
    eng::Prefs::setString(kIdKey, *mine.objectId);
    afterRun(20000);
    RankingSceneManager& board = openBoard();
    ASSERT_EQ(board.currentRank, 25);
    ASSERT_EQ(rows(board.scrollViewMyRankContent).front().no, "20");

    eng::Log::clearCapture();
    ASSERT_TRUE(eng::UiSystem::tap("SendScore"));
    ASSERT_TRUE(waitIdle(board));
    EXPECT_EQ(board.currentRank, 1);
    EXPECT_TRUE(eng::Log::contains("周囲ランキング：件数取得成功:0"));
    EXPECT_TRUE(eng::Log::contains("current:1 numSkip:0"));
    EXPECT_FALSE(eng::Log::contains("current:25 numSkip:19")) << "no window on the old rank";
    std::vector<Row> near = rows(board.scrollViewMyRankContent);
    ASSERT_EQ(near.size(), 10u);
    EXPECT_EQ(near[0].no, "1");
    EXPECT_EQ(near[0].score, "20000");
}

// One name limit: the board's field, the account form and the service agree on it, a name at
// the limit goes to the board and comes back whole, and typing more says so.
TEST_F(RankingBoardTest, OneNameLimitEverywhereAndTheFieldShowsIt) {
    EXPECT_EQ(kPlayerNameMaxLength, 32);
    EXPECT_EQ(backend::Schema::defaults().find("HiScore")->field("name")->maxLength,
              std::optional<size_t>(kPlayerNameMaxLength));
    const std::string longest(size_t(kPlayerNameMaxLength), 'N');
    EXPECT_FALSE(backend::AccountService::checkUserName(longest));
    EXPECT_TRUE(backend::AccountService::checkUserName(longest + "N"));

    afterRun(1500);
    RankingSceneManager& board = openBoard();
    eng::InputField* field = board.nameInputField.get();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->maxLength, kPlayerNameMaxLength);
    EXPECT_TRUE(field->showCounter);
    const std::string name = "ゆうしゃゆうしゃゆうしゃゆうしゃゆうしゃゆうしゃゆうしゃゆうしゃ";
    ASSERT_TRUE(eng::UiSystem::typeText("nameInputField", name + "ゆ"));
    EXPECT_EQ(field->text(), name);
    EXPECT_EQ(field->notice(), "名前は32文字までです") << "the cut is said, not silent";
    ASSERT_TRUE(eng::UiSystem::tap("SendScore"));
    ASSERT_TRUE(waitIdle(board));
    EXPECT_EQ(rows(board.scrollViewTopContent).at(0).name, name);

    // The next board shows the stored name whole in the field.
    open("RankingBoard");
    RankingSceneManager& again = waitForBoard();
    EXPECT_EQ(again.nameInputField->text(), name);

    open("Loginsignin");
    frames(1);
    eng::GameObject* user = eng::GameObject::find("UserName");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->getComponent<eng::InputField>()->maxLength, kPlayerNameMaxLength);
    EXPECT_TRUE(user->getComponent<eng::InputField>()->showCounter);
}

// The first send keeps the record's write key beside its id; a later send overwrites the record
// with it even when the client's own key file is gone.
TEST_F(RankingBoardTest, TheWriteKeyKeptInThePreferencesOverwritesTheRecord) {
    afterRun(700);
    RankingSceneManager& first = openBoard();
    ASSERT_TRUE(eng::UiSystem::tap("SendScore"));
    ASSERT_TRUE(waitIdle(first));
    const std::string id = eng::Prefs::getString(kIdKey, "");
    ASSERT_FALSE(id.empty());
    const std::string key = eng::Prefs::getString(kWriteKeyKey, "");
    EXPECT_FALSE(key.empty());
    EXPECT_FALSE(eng::Log::containsFragment(key)) << "the write key must not reach the log";

    OnlineServices::setBackend(nullptr);
    std::filesystem::remove(data.file("local_record_keys.json"));
    backend::EmbeddedClientSettings s;
    s.dataDir = data.path();
    s.passwordHashing = backend::PasswordHashing::TestOnlyFast;
    installBackend(std::make_unique<backend::EmbeddedBackendClient>(s));

    afterRun(900);
    RankingSceneManager& second = openBoard();
    EXPECT_EQ(text(second.highScoreLabel), "700");
    ASSERT_TRUE(eng::UiSystem::tap("SendScore"));
    ASSERT_TRUE(waitIdle(second));
    EXPECT_EQ(text(second.highScoreLabel), "900");
    EXPECT_EQ(eng::Prefs::getString(kIdKey, ""), id) << "the same record was overwritten";
    EXPECT_FALSE(eng::Log::containsFragment("saving it as a new record"));
    EXPECT_EQ(rows(second.scrollViewTopContent).size(), 1u);
}

// The stored id names a record the service no longer has: the save under it fails and the
// retry's new record takes its place in the preferences.
TEST_F(RankingBoardTest, AStaleStoredIdIsReplacedByTheRetrysNewRecord) {
    eng::Prefs::setString(kIdKey, "staleRecord00001");
    afterRun(640);
    RankingSceneManager& board = openBoard();
    EXPECT_EQ(text(board.highScoreLabel), "-----");
    ASSERT_TRUE(interactable("SendScore"));
    ASSERT_TRUE(eng::UiSystem::tap("SendScore"));
    ASSERT_TRUE(waitIdle(board));
    EXPECT_TRUE(eng::Log::containsFragment("saving it as a new record"));
    const std::string id = eng::Prefs::getString(kIdKey, "");
    EXPECT_NE(id, "staleRecord00001");
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(text(board.highScoreLabel), "640");
    EXPECT_EQ(rows(board.scrollViewTopContent), (std::vector<Row>{{"1", "名無し", "640", true}}))
        << "an empty name field sends the name 名無し";
}

// A save the service refuses: the message line under the score table says why, the run is not
// shown as registered, and a refusal of the run itself (its replay, or every check busy) is not
// sent again as a new record, which would be refused the same way; any other failure is.
TEST_F(RankingBoardTest, ARefusedSendSaysWhyOnTheMessageLine) {
    struct Case {
        int status;
        const char* code;
        const char* message;
        int saves;
    } cases[] = {
        {422, "replay_mismatch", "記録とリプレイが一致しないため登録できません", 1},
        {422, "replay_invalid", "リプレイが無効なため登録できません", 1},
        {422, "replay_unsupported_version",
         "このバージョンでは登録できません。アップデートしてください", 1},
        {503, "verification_busy", "ランキングが混み合っています。しばらくしてからどうぞ", 1},
        {500, "internal", "登録できませんでした", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ShakyService& service = shakyService();
        afterRun(900);
        RankingSceneManager& board = openBoard();
        EXPECT_EQ(text(board.sendMessageLabel), "") << "nothing to say before a send";
        service.saveError = eng::net::Error{c.status, c.code, "The service's own words."};
        ASSERT_TRUE(eng::UiSystem::tap("SendScore"));
        ASSERT_TRUE(waitIdle(board));
        EXPECT_EQ(text(board.sendMessageLabel), c.message);
        EXPECT_EQ(service.saves, c.saves);
        EXPECT_EQ(text(board.highScoreLabel), "-----") << "not shown as registered";
        EXPECT_FALSE(eng::Prefs::has(kIdKey));
    }
}

// The window around the player: from rank 1 when the rank is 6 or less, else the player sixth.
TEST_F(RankingBoardTest, TheNeighbourWindowCentresOnThePlayersRank) {
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 at -O3 reports an overlap in std::string's copy of a one-character literal that cannot
// happen (a false -Wrestrict, GCC bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    for (int i = 1; i <= 24; ++i)
        if (i != 4 && i != 20) seed("P" + std::to_string(i), 3000 - 100 * i, i % 18);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    Record at4 = seed("Four", 3000 - 400, 4);
    Record at20 = seed("Twenty", 3000 - 2000, 7);
    struct Case {
        Record mine;
        int rank, skip;
    };
    for (const Case& c : {Case{at4, 4, 0}, Case{at20, 20, 14}}) {
        SCOPED_TRACE(c.rank);
        eng::Log::clearCapture();
        eng::Prefs::setString(kIdKey, *c.mine.objectId);
        afterRun(10);
        RankingSceneManager& board = openBoard();
        EXPECT_EQ(board.currentRank, c.rank);
        EXPECT_TRUE(eng::Log::contains("current:" + std::to_string(c.rank) +
                                       " numSkip:" + std::to_string(c.skip)));
        std::vector<Row> near = rows(board.scrollViewMyRankContent);
        ASSERT_EQ(near.size(), 10u);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(near[size_t(i)].no, std::to_string(c.skip + 1 + i));
        EXPECT_EQ(near[size_t(c.rank - c.skip - 1)].name, c.mine.text("name"));
        EXPECT_EQ(rows(board.scrollViewTopContent).size(), 24u);
        EXPECT_FALSE(interactable("SendScore")) << "10 does not beat the registered score";
    }
}

// Nothing listens at the service's address: both lists say so and the board does not hang. A
// registered record that cannot be read is not offered for overwriting; a device that never sent
// can send, and a send that fails twice leaves the board as it was.
TEST_F(RankingBoardTest, AnUnreachableServiceShowsUnavailableRowsAndDoesNotRegister) {
    installBackend(unreachableBackend());
    eng::Prefs::setString(kIdKey, "recordThatWasMine");
    afterRun(1500);
    RankingSceneManager& board = openBoard();
    EXPECT_EQ(text(board.highScoreLabel), "-----");
    EXPECT_EQ(rows(board.scrollViewTopContent),
              (std::vector<Row>{{"", "RankingUnavailableNode", ""}}));
    EXPECT_EQ(rows(board.scrollViewMyRankContent),
              (std::vector<Row>{{"", "RankingUnavailableNode", ""}}));
    EXPECT_TRUE(eng::Log::contains("データ取得 : 0件"));
    EXPECT_FALSE(interactable("SendScore")) << "the stored record is unknown";
    EXPECT_EQ(eng::Prefs::getString(kIdKey, ""), "recordThatWasMine");

    eng::Prefs::deleteKey(kIdKey);
    RankingSceneManager& fresh = openBoard();
    EXPECT_EQ(rows(fresh.scrollViewTopContent),
              (std::vector<Row>{{"", "RankingUnavailableNode", ""}}));
    ASSERT_TRUE(interactable("SendScore"));
    ASSERT_TRUE(eng::UiSystem::tap("SendScore"));
    ASSERT_TRUE(waitIdle(fresh));
    EXPECT_EQ(text(fresh.highScoreLabel), "-----") << "not shown as registered";
    EXPECT_EQ(text(fresh.highComboLabel), "----");
    EXPECT_FALSE(eng::Prefs::has(kIdKey));
    EXPECT_TRUE(eng::Log::containsFragment("the run was not registered"));
}

// The player leaves the result screen while the first send is still under way: the record the
// service created is still the device's, so its id and key are kept for the next board.
TEST_F(RankingBoardTest, ARecordCreatedAfterTheBoardClosedIsStillKept) {
    ShakyService& service = shakyService();
    service.holdSaves = true;
    afterRun(800);
    openBoard();
    ASSERT_TRUE(eng::UiSystem::tap("SendScore"));
    ASSERT_TRUE(framesUntil([&] { return service.held() == 1; }));
    ASSERT_TRUE(eng::UiSystem::tap("onHomePressed"));
    frames(2);
    ASSERT_TRUE(isOpen("CharacterSelect"));
    ASSERT_FALSE(isOpen("Ranking"));
    service.release();
    frames(1);

    const std::string id = eng::Prefs::getString(kIdKey, "");
    ASSERT_FALSE(id.empty()) << "the new record's id was lost with the board";
    EXPECT_FALSE(eng::Prefs::getString(kWriteKeyKey, "").empty());

    // The next board finds the record as the device's own and does not make a second one.
    afterRun(900);
    RankingSceneManager& next = openBoard();
    EXPECT_EQ(text(next.highScoreLabel), "800");
    ASSERT_TRUE(eng::UiSystem::tap("SendScore"));
    ASSERT_TRUE(framesUntil([&] { return service.held() == 1; }));
    service.release();
    ASSERT_TRUE(waitIdle(next));
    EXPECT_EQ(eng::Prefs::getString(kIdKey, ""), id);
    EXPECT_EQ(rows(next.scrollViewTopContent), (std::vector<Row>{{"1", "名無し", "900", true}}));
}

// The device's record cannot be looked up for a moment: what it holds is unknown, so no run is
// offered in its place (sending would overwrite a better registered record with a worse one).
TEST_F(RankingBoardTest, AnOwnRecordThatCouldNotBeReadIsNotOverwritten) {
    Record mine = seed("Me", 5000, 5, 4, 2);
    eng::Prefs::setString(kIdKey, *mine.objectId);
    ShakyService& service = shakyService();
    service.failOwnLookups = true;
    afterRun(300);
    RankingSceneManager& board = openBoard();
    EXPECT_EQ(text(board.highScoreLabel), "-----");
    EXPECT_EQ(rows(board.scrollViewTopContent), (std::vector<Row>{{"1", "Me", "5000", true}}));
    EXPECT_EQ(rows(board.scrollViewMyRankContent),
              (std::vector<Row>{{"", "RankingUnavailableNode", ""}}));
    EXPECT_FALSE(interactable("SendScore"));

    service.failOwnLookups = false;
    afterRun(300);
    RankingSceneManager& next = openBoard();
    EXPECT_EQ(text(next.highScoreLabel), "5000") << "the registered record is untouched";
    EXPECT_FALSE(interactable("SendScore"));
}

// Counts no real board has (negative, or beyond any 32-bit rank) still give a rank from 1 up and
// a window that starts at rank 1 or later.
TEST_F(RankingBoardTest, AnyCountTheServiceAnswersGivesARankFromOne) {
    Record mine = seed("Me", 700);
    eng::Prefs::setString(kIdKey, *mine.objectId);
    ShakyService& service = shakyService();
    struct Case {
        int64_t count;
        int32_t rank;
    };
    const int32_t top = std::numeric_limits<int32_t>::max();
    for (const Case& c :
         {Case{-3, 1}, Case{int64_t(top), top}, Case{std::numeric_limits<int64_t>::max(), top}}) {
        SCOPED_TRACE(c.count);
        eng::Log::clearCapture();
        service.countAnswer = c.count;
        afterRun(100);
        RankingSceneManager& board = openBoard();
        EXPECT_EQ(board.currentRank, c.rank);
        EXPECT_TRUE(eng::Log::contains("current:" + std::to_string(c.rank) +
                                       " numSkip:" + std::to_string(std::max(0, c.rank - 6))));
    }
}

TEST_F(RankingBoardTest, TheCloseButtonLeavesTheResultScreen) {
    afterRun(100);
    openBoard();
    ASSERT_TRUE(isOpen("Ranking"));
    ASSERT_TRUE(eng::UiSystem::tap("OnCloseButtonClick"));
    frames(2);
    EXPECT_FALSE(isOpen("Ranking"));
    EXPECT_TRUE(isOpen("RankingBoard"));
}

} // namespace
