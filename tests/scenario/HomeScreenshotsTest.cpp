// Screenshots of the home screen, the result screen with the board, the reward video and the
// account scenes, with the game's own ads and art (PARTYLINE_SCREENSHOT_DIR, else the test
// temporary folder). Each also checks that the picture is not empty.
#include "content/online/OnlineSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/home/CharacterSelectController.h"
#include "game/online/OnlineServices.h"
#include "game/online/RankingSceneManager.h"
#include "game/state/GlobalController.h"
#include "support/HomeFixture.h"

#include <filesystem>

namespace {

using eng::net::Record;
using eng::net::Result;

std::string shotPath(const std::string& name) {
    const char* dir = std::getenv("PARTYLINE_SCREENSHOT_DIR");
    std::filesystem::path base = dir && *dir ? dir : ::testing::TempDir();
    return (base / name).string();
}

class HomeScreenshotsTest : public test::HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        // The game's own house ads (with their art and words) beside the test's board.
        eng::Settings::set(content::online::kHouseLoadDelay, 0.2);
        eng::Settings::set(content::online::kHouseVideoSeconds, 4.0);
        content::online::startAds();
        eng::Log::setEchoEnabled(true);
        eng::Log::setEchoLevel(eng::LogLevel::Info);
    }
    void shoot(const std::string& name) {
        const std::string path = shotPath(name);
        ASSERT_TRUE(eng::RenderSystem::saveScreenshot(path));
        EXPECT_GT(std::filesystem::file_size(path), 50'000u) << "an empty picture: " << path;
    }
    Record seed(const std::string& name, double score, int character, int knockout, int combo) {
        Record r("HiScore");
        r.set("name", name);
        r.set("score", score);
        r.set("characterid", character);
        r.set("knockout", knockout);
        r.set("combo", combo);
        auto saved =
            call<Result<Record>>([&](auto done) { OnlineServices::backend()->save(r, done); });
        if (!saved.ok()) ADD_FAILURE() << saved.error().message;
        return saved.ok() ? saved.value() : r;
    }
    CharacterSelectController& home() {
        return *eng::GameObject::find("CharacterSelectController")
                    ->getComponent<CharacterSelectController>();
    }
    void selectCard(int k) {
        home().selectpos->anchoredPosition.x = -480.0f - 200.0f * float(k);
        frames(40);
    }
};

TEST_F(HomeScreenshotsTest, TheHomeScreen) {
    for (int k : {1, 2, 3, 5, 6, 9, 13})
        GlobalController::characterlevel[size_t(k)] = 1;
    GlobalController::characterlevel[0] = GlobalController::characterlevel[18] =
        GlobalController::characterlevel[19] = 1;
    GlobalController::totalstarcnt = 2480;
    CharacterSelectController::prepareGameData();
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
    ASSERT_TRUE(eng::UiSystem::tap("closeCreditPanel"));
    selectCard(18);
    ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
    frames(30);
    shoot("home_reset.png");
}

TEST_F(HomeScreenshotsTest, TheResultScreenWithTheBoardAndTheRewardVideo) {
    const char* names[] = {"ゆうしゃ", "Mika", "はやて", "Rook", "ねこまる", "Aster",
                           "ぽんた",   "Lilo", "そら",   "Kite", "もちこ",   "Juno"};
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
    frames(100);
    shoot("result_reward_video.png");
}

TEST_F(HomeScreenshotsTest, TheAccountScenes) {
    open("Loginsignin");
    frames(2);
    ASSERT_TRUE(eng::UiSystem::typeText("UserName", "star_runner"));
    ASSERT_TRUE(eng::UiSystem::typeText("PassWord", "secret-pass-1"));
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
