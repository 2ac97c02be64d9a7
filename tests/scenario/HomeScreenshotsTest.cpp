// Screenshots of the home screen, the result screen with the board, the reward video and the
// account scenes, with the game's own ads and art (PARTYLINE_SCREENSHOT_DIR, else the test
// temporary folder). Each also checks that the picture is not empty.
#include "content/online/OnlineSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/home/CharacterSelectController.h"
#include "game/online/OnlineServices.h"
#include "game/online/RankingNode.h"
#include "game/online/RankingSceneManager.h"
#include "game/state/GlobalController.h"
#include "support/HomeFixture.h"
#include "support/ShotPath.h"

#include <array>
#include <filesystem>

namespace {

using eng::net::Record;
using eng::net::Result;

using test::shotPath;

// Builds on the home fixture, which supplies the frame stepping, the scene opening and the
// backend. SetUp adds the house ads; each test then puts its state into GlobalController and the
// backend before opening a scene, waits until the scene has settled, and calls shoot. The order
// matters, because the pictures show whatever the scene found when it opened.
class HomeScreenshotsTest : public test::HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        // The game's own house ads (with their art and words) beside the test's board.
        eng::Settings::set(content::online::kHouseLoadDelay, 0.2);
        eng::Settings::set(content::online::kHouseVideoSeconds, 4.0);
        // Started after both settings, so the ads find the short load delay and the 4-second video
        // length already in place.
        content::online::startAds();
        eng::Log::setEchoEnabled(true);
        eng::Log::setEchoLevel(eng::LogLevel::Info);
    }
    // Saves the current picture and checks its size. An ASSERT in here leaves only this helper, so
    // after a failed save the calling test goes on to its next step.
    void shoot(const std::string& name) {
        const std::string path = shotPath(name);
        ASSERT_TRUE(eng::RenderSystem::saveScreenshot(path));
        // A picture of one flat colour compresses to very little, so a file of 50,000 bytes or
        // less counts as empty.
        EXPECT_GT(std::filesystem::file_size(path), 50'000u) << "an empty picture: " << path;
    }
    // Saves one board row through the backend and returns the stored record, whose objectId the
    // tests need to mark a row as the player's own.
    Record seed(const std::string& name, double score, int character, int knockout, int combo) {
        Record r("HiScore");
        r.set("name", name);
        r.set("score", score);
        r.set("characterid", character);
        r.set("knockout", knockout);
        r.set("combo", combo);
        auto saved =
            call<Result<Record>>([&](auto done) { OnlineServices::backend()->save(r, done); });
        // ADD_FAILURE rather than ASSERT, since the ASSERT macros return without a value and
        // cannot be used in a function that returns a Record.
        if (!saved.ok()) ADD_FAILURE() << saved.error().message;
        return saved.ok() ? saved.value() : r;
    }
    // Looks the controller up on each call, so no reference outlives a scene change. It
    // dereferences without a check: call it only while the home screen is open.
    CharacterSelectController& home() {
        return *eng::GameObject::find("CharacterSelectController")
                    ->getComponent<CharacterSelectController>();
    }
    // Puts the row straight at card k instead of dragging it: card 0 rests at -480 and each
    // further card 200 to the left, so card 3 is at -1080. The 40 frames let the controller pick
    // up the card and settle.
    void selectCard(int k) {
        home().selectpos->anchoredPosition.x = -480.0f - 200.0f * float(k);
        frames(40);
    }
};

TEST_F(HomeScreenshotsTest, TheHomeScreen) {
    for (int k : {1, 2, 3, 5, 6, 9, 13})
        GlobalController::characterlevel[size_t(k)] = 1;
    // Cards 18 and 19 are the reset and credits cards, opened further down. Card 12 is left out of
    // both lists for the locked picture.
    GlobalController::characterlevel[0] = GlobalController::characterlevel[18] =
        GlobalController::characterlevel[19] = 1;
    GlobalController::totalstarcnt = 2480;
    CharacterSelectController::prepareGameData();
    // Saved before the scene opens, so that loading the game data finds these levels and stars.
    GlobalController::saveGameData();
    open("CharacterSelect");
    frames(2);
    selectCard(2);
    shoot("home_select.png");
    selectCard(12);
    shoot("home_locked_promotion.png");
    selectCard(19);
    ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
    frames(30);
    shoot("home_credits.png");
    // The credits are closed before moving on, or their panel would lie over the next picture. The
    // reset panel comes last and can stay open.
    ASSERT_TRUE(eng::UiSystem::tap("closeCreditPanel"));
    selectCard(18);
    ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
    frames(30);
    shoot("home_reset.png");
}

TEST_F(HomeScreenshotsTest, TheResultScreenWithTheBoardAndTheRewardVideo) {
    const char* names[] = {"ゆうしゃ", "Mika", "はやて", "Rook", "ねこまる", "Aster",
                           "ぽんた",   "Lilo", "そら",   "Kite", "もちこ",   "Juno"};
    // Scores fall from 4200 to 750 in steps of 150, and the twelve names come round twice. The
    // player's own 2100 below equals row 14 (4200 - 150 * 14), so it lands in the middle of the
    // board.
    for (int i = 0; i < 24; ++i)
        seed(names[i % 12], 4200 - 150 * i, (i * 5) % 18, 40 - i, 12 - i / 2);
    Record mine = seed("わたし", 2100, 4, 22, 7);
    eng::Prefs::setString("board_HiScore_objectId", *mine.objectId);
    GlobalController::iscontinue = true;
    GlobalController::gettotalmileage = 2850;
    GlobalController::selectedplayerid = 2;
    GlobalController::getstarcnt = 37;
    GlobalController::totalstarcnt = 1237;
    GlobalController::nowknockout = 31;
    GlobalController::bestcombo = 9;
    open("RankingBoard");
    // The scene object may not exist yet, hence the null checks. The banner is waited for as well,
    // because the house ad appears only after its load delay.
    ASSERT_TRUE(framesUntil([] {
        eng::GameObject* o = eng::GameObject::find("RankingSceneManager");
        auto* b = o ? o->getComponent<RankingSceneManager>() : nullptr;
        return b && b->hasStarted() && !b->isBusy() && eng::GameObject::find("HouseAdBanner");
    }));
    frames(30);
    shoot("result_board.png");
    ASSERT_TRUE(framesUntil([] { return interactable("onRewardPressed"); }));
    frames(20);
    ASSERT_TRUE(eng::UiSystem::tap("onRewardPressed"));
    // The picture is taken while the video plays, so the length set in SetUp has to outlast these
    // 100 frames.
    frames(100);
    shoot("result_reward_video.png");
}

// The largest values the board's fields take (a score of 8 digits, combo and knock-outs of 5, a
// name of 32 characters) in every row: each text fits its own cell, none runs into the next.
TEST_F(HomeScreenshotsTest, TheBoardAtItsLargestValues) {
    // Eight times four characters, 32 in all. The rows alternate between full-width kana and W,
    // one of the widest Latin letters, so both kinds of script are measured.
    const std::string wideName = "ゆうしゃゆうしゃゆうしゃゆうしゃゆうしゃゆうしゃゆうしゃゆうしゃ";
    const std::string asciiName = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    for (int i = 0; i < 12; ++i)
        seed(i % 2 ? asciiName : wideName, 99999999 - i, i % 18, 99999 - i, 99999 - i);
    Record mine = seed(wideName, 99999990, 4, 99999, 99999);
    eng::Prefs::setString("board_HiScore_objectId", *mine.objectId);
    GlobalController::iscontinue = true;
    GlobalController::gettotalmileage = 99999999;
    GlobalController::selectedplayerid = 2;
    GlobalController::nowknockout = 99999;
    GlobalController::bestcombo = 99999;
    open("RankingBoard");
    ASSERT_TRUE(framesUntil([] {
        eng::GameObject* o = eng::GameObject::find("RankingSceneManager");
        auto* b = o ? o->getComponent<RankingSceneManager>() : nullptr;
        return b && b->hasStarted() && !b->isBusy();
    }));
    frames(30);
    shoot("board_largest_values.png");

    // Each text within its cell, and at least 6 pixels from the next text of its line.
    int checked = 0;
    // Takes the labels of one line from left to right, as each is compared with the end of the one
    // before. The far negative start lets the first label pass the gap check.
    auto checkLine = [&](std::vector<eng::Label*> labels, const std::string& where) {
        float lastEnd = -1e9f;
        std::string lastName;
        for (eng::Label* l : labels) {
            eng::RectTransform* rt = l->gameObject().getComponent<eng::RectTransform>();
            ASSERT_NE(rt, nullptr);
            eng::Rect r = rt->canvasBounds();
            eng::Vec2 size = l->fitted(r, 1.0f).size;
            const std::string what = where + " " + l->gameObject().name() + " \"" + l->text + "\"";
            EXPECT_LE(size.x, r.w + 0.5f) << what << " is " << size.x << " wide in " << r.w;
            EXPECT_LE(size.y, r.h + 0.5f) << what;
            // Where the text itself starts, not its cell. A centred text 60 wide in a cell at 100
            // with width 80 starts at 110 and ends at 170, so the next text must start at 176 or
            // later.
            float x0 = l->align == eng::TextAlign::Left     ? r.x
                       : l->align == eng::TextAlign::Center ? r.x + (r.w - size.x) * 0.5f
                                                            : r.x + r.w - size.x;
            EXPECT_GE(x0 - lastEnd, 6.0f) << what << " runs into " << lastName;
            lastEnd = x0 + size.x;
            lastName = l->gameObject().name();
            ++checked;
        }
    };
    for (const char* list : {"scrollViewTopContent", "scrollViewMyRankContent"}) {
        eng::GameObject* content = eng::GameObject::find(list);
        ASSERT_NE(content, nullptr);
        for (const auto& row : content->children()) {
            auto* node = row->getComponent<RankingNode>();
            // Children without a RankingNode are not rows and are skipped.
            if (!node) continue;
            checkLine({node->NoText.get(), node->NameText.get(), node->ScoreText.get(),
                       node->Combo.get(), node->Knockout.get()},
                      list);
        }
    }
    auto label = [](const char* name) {
        eng::GameObject* o = eng::GameObject::find(name);
        return o ? o->getComponent<eng::Label>() : nullptr;
    };
    // The score with its unit right after it, then combo and knock-outs.
    for (auto names : {std::array{"scoreLabel", "", "", ""},
                       std::array{"NowScoreUnit", "comboLabel", "knockoutLabel", ""},
                       std::array{"highScoreLabel", "", "", ""},
                       std::array{"HighScoreUnit", "highComboLabel", "highKnockoutLabel", ""}}) {
        std::vector<eng::Label*> line;
        for (const char* n : names) {
            if (!*n) continue;
            ASSERT_NE(label(n), nullptr) << n;
            line.push_back(label(n));
        }
        checkLine(line, "score table");
    }
    // The score table gives 1 + 3 + 1 + 3 = 8 labels and each row 5, so at least 108 are needed.
    // One list with all 13 seeded records would reach only 73.
    EXPECT_GE(checked, 8 + 5 * 20) << "both lists hold their rows";
    EXPECT_EQ(textOf("scoreLabel"), "99999999");
}

TEST_F(HomeScreenshotsTest, TheAccountScenes) {
    open("Loginsignin");
    frames(2);
    ASSERT_TRUE(eng::UiSystem::typeText("UserName", "star_runner"));
    ASSERT_TRUE(eng::UiSystem::typeText("PassWord", "secret-pass-1"));
    // This first login comes before the account is registered; the picture shows the message it
    // leaves. Signin then registers the same typed name and password, and only the second login is
    // expected to reach the LogOut scene.
    ASSERT_TRUE(eng::UiSystem::tap("Login"));
    ASSERT_TRUE(framesUntil([] { return textOf("Debug_Text") != ""; }));
    frames(20);
    shoot("account_login.png");
    ASSERT_TRUE(eng::UiSystem::tap("Signin"));
    ASSERT_TRUE(framesUntil([] { return textOf("Debug_Text") == "新規登録に成功"; }));
    ASSERT_TRUE(eng::UiSystem::tap("Login"));
    ASSERT_TRUE(framesUntil([] { return isOpen("LogOut"); }));
    frames(30);
    shoot("account_logout.png");
}

} // namespace
