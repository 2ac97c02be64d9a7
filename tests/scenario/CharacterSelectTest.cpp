// The home screen as the game builds it: start-up and the save file, unlock prices and the strict
// "more than the price" rule, selection and snapping from scroll positions, the figures, the
// special cards, the reset, the links.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/home/CharacterSelectController.h"
#include "game/state/GlobalController.h"
#include "support/HomeFixture.h"

#include <cmath>

namespace {

using CSC = CharacterSelectController;

class CharacterSelectTest : public test::HomeFixture {
protected:
    CSC& openHome() {
        open("CharacterSelect");
        frames(1);
        eng::GameObject* o = eng::GameObject::find("CharacterSelectController");
        if (!o || !o->getComponent<CSC>()) throw std::runtime_error("no home controller");
        return *o->getComponent<CSC>();
    }
    /// Puts the row at content x (as a drag would leave it) and runs one frame.
    static void scrollTo(CSC& home, float x) { home.selectpos->anchoredPosition.x = x; }
    /// Writes the save file with the game's scramble, as the home screen will read it, with
    /// the three cards open that every save of the game has open.
    static void save() {
        for (size_t card : {size_t(0), size_t(18), size_t(19)})
            if (card < GlobalController::characterlevel.size())
                GlobalController::characterlevel[card] = 1;
        CSC::prepareGameData();
        GlobalController::saveGameData();
    }
    static float contentX(CSC& home) { return home.selectpos->anchoredPosition.x; }
    /// Selects card `k` the way the player does: the row at rest on it.
    void select(CSC& home, int k) {
        scrollTo(home, -CSC::DEF_POS - CSC::CHARA_DISTANCE * float(k));
        frames(1);
        ASSERT_EQ(home.selectcharanum, k);
    }
    static const eng::TrackEntry* track0(CSC& home, int k) {
        return home.skeletongraphic[size_t(k)]->state().current(0);
    }
};

// Start-up on a fresh device: three open cards, 500 stars, card 0 running, the home music.
TEST_F(CharacterSelectTest, StartUpOpensTheFirstCharacterAndTheSpecialCards) {
    GlobalController::bgmvolume = 0.3f;
    save();
    GlobalController::restoreStartValues();
    CSC& home = openHome();
    EXPECT_TRUE(eng::Log::contains("dataload:" + data.file("savedata")));
    EXPECT_EQ(GlobalController::opencharacternum, 3);
    EXPECT_FALSE(GlobalController::iscontinue);
    EXPECT_EQ(textOf("pointstartext"), "500");
    EXPECT_EQ(textOf("characternametext"), "Tessaly");
    EXPECT_EQ(home.selectcharanum, 0);
    ASSERT_NE(track0(home, 0), nullptr);
    EXPECT_EQ(track0(home, 0)->animationName(), "Run");
    EXPECT_EQ(track0(home, 0)->timeScale(), CSC::RUN_ANIM_SPEED);
    EXPECT_EQ(track0(home, 1)->animationName(), "Idle");
    EXPECT_EQ(home.skeletongraphic[0]->color, (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(home.skeletongraphic[1]->color, (eng::Color{0, 0, 0, 1})) << "locked: a silhouette";
    // The players start with the saved volume, and the home track plays on the first frame.
    auto plays = eng::Audio::playsOf("bgm_home");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.3f);
    EXPECT_EQ(textOf("plumvalelogo"), "<none>");
}

// Card 3 is selected from -480-600-99 and -480-600-100 (half-way: the lower card), card 4 from
// -480-600-101; pulled past the start it is card 0, pushed past the end the credits card.
TEST_F(CharacterSelectTest, TheNearestCardIsSelectedFromTheScrollPosition) {
    CSC& home = openHome();
    home.nowscrolling = true; // a finger holds the row: no snapping
    struct Case {
        float x;
        int card;
    };
    const Case cases[] = {{-480 - 600 - 99, 3},
                          {-480 - 600 - 101, 4},
                          {-480 - 600 - 100, 3},
                          {-300, 0},
                          {-480, 0},
                          {-579, 0},
                          {-581, 1},
                          {-4280, 19},
                          {-4400, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        eng::Log::clearCapture();
        scrollTo(home, c.x);
        frames(1);
        EXPECT_EQ(home.selectcharanum, c.card);
        EXPECT_EQ(home.targetposx, -480 - 200 * float(c.card));
        EXPECT_EQ(eng::Log::containsFragment("t:"), c.x < -4380) << "past the last card";
    }
    EXPECT_TRUE(eng::Log::contains("t:-4280 s:19"));
}

// Let go, the row glides at 500 units a second to the selected card and stops exactly on it.
TEST_F(CharacterSelectTest, AfterTheDragTheRowSnapsAtItsSpeedAndStopsOnTheCard) {
    CSC& home = openHome();
    home.onScrollStart();
    scrollTo(home, -1179);
    frames(1);
    EXPECT_EQ(contentX(home), -1179) << "no snapping while dragging";
    home.onScrollEnd();
    frames(1);
    EXPECT_NEAR(contentX(home), -1179 + 500.0f / 60, 1e-3);
    frames(10);
    EXPECT_GT(contentX(home), -1080 - 10);
    frames(2);
    EXPECT_EQ(contentX(home), -1080);
    frames(5);
    EXPECT_EQ(contentX(home), -1080);
    EXPECT_EQ(home.selectcharanum, 3);

    scrollTo(home, -300);
    frames(60);
    EXPECT_EQ(contentX(home), -480) << "pulled past the start, it comes back to card 0";
}

// The chevrons, the arrow keys and a pad's d-pad move one card each and the row glides there;
// presses ahead of the glide add up; the row stops at its ends.
TEST_F(CharacterSelectTest, ChevronsArrowKeysAndThePadMoveOneCardAndGlide) {
    CSC& home = openHome();
    ASSERT_TRUE(eng::UiSystem::tap("ScrollHintRight"));
    frames(1);
    EXPECT_GT(contentX(home), -CSC::DEF_POS - CSC::CHARA_DISTANCE) << "it glides, it does not jump";
    frames(40);
    EXPECT_EQ(contentX(home), -CSC::DEF_POS - CSC::CHARA_DISTANCE);
    EXPECT_EQ(home.selectcharanum, 1);

    app().queueKey(eng::Key::Right);
    frames(1);
    app().queuePad(eng::PadButton::Right);
    frames(80);
    EXPECT_EQ(home.selectcharanum, 3);
    EXPECT_EQ(contentX(home), -CSC::DEF_POS - CSC::CHARA_DISTANCE * 3);

    app().queueKey(eng::Key::Left);
    frames(1);
    ASSERT_TRUE(eng::UiSystem::tap("ScrollHintLeft"));
    frames(80);
    EXPECT_EQ(home.selectcharanum, 1);
    for (int i = 0; i < 3; ++i) {
        app().queuePad(eng::PadButton::Left);
        frames(1);
    }
    frames(80);
    EXPECT_EQ(home.selectcharanum, 0) << "no card before the first";
    EXPECT_EQ(contentX(home), -CSC::DEF_POS);

    app().queuePad(eng::PadButton::A);
    frames(2);
    EXPECT_EQ(eng::SceneManager::activeScene()->name(), "MainGame")
        << "A presses the confirm button: the open first character starts a run";
}

// Scrolling to a special card leaves the character running; back on a character, only that one
// runs. The promotion shows on card 12 only.
TEST_F(CharacterSelectTest, FiguresRunWhenSelectedAndThePromotionShowsOnCard12) {
    CSC& home = openHome();
    select(home, 2);
    EXPECT_EQ(track0(home, 2)->animationName(), "Run");
    EXPECT_EQ(track0(home, 0)->animationName(), "Idle");
    EXPECT_EQ(track0(home, 0)->timeScale(), CSC::IDLE_ANIM_SPEED);
    select(home, 18);
    EXPECT_EQ(track0(home, 2)->animationName(), "Run") << "left running behind a special card";
    select(home, 5);
    EXPECT_EQ(track0(home, 5)->animationName(), "Run");
    EXPECT_EQ(track0(home, 2)->animationName(), "Run")
        << "coming from a special card, no figure is set to idle";
    EXPECT_EQ(home.skeletongraphic[5]->transform().siblingIndex(),
              home.skeletongraphic[5]->gameObject().parent()->children().size() - 1)
        << "the selected figure draws over its neighbours";
    for (int k : {11, 12, 13}) {
        select(home, k);
        EXPECT_EQ(home.plumvalelogo->activeSelf(), k == 12);
    }
}

// Prices by open cards: 200, 500, 1000 ... 5000, then 5000 for the rest; a total equal to the
// price buys nothing, one star more buys and leaves 1.
TEST_F(CharacterSelectTest, UnlocksCostRisingPricesAndNeedMoreStarsThanThePrice) {
    CSC& home = openHome();
    const int expected[17] = {200,  500,  1000, 1500, 2000, 2500, 3000, 3500, 4000,
                              4500, 5000, 5000, 5000, 5000, 5000, 5000, 5000};
    for (int i = 0; i < 17; ++i) {
        const int card = i + 1;
        SCOPED_TRACE(card);
        select(home, card);
        const int price = home.getNeedOpenCharaStar();
        EXPECT_EQ(price, expected[i]);
        EXPECT_EQ(textOf("characternametext"), "？？？");
        EXPECT_EQ(textOf("charadetailtext"),
                  "ポイントスター：" + std::to_string(price) + "個でキャラクター開放！");
        GlobalController::totalstarcnt = price;
        ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
        EXPECT_EQ(GlobalController::characterlevel[size_t(card)], 0) << "equal is not enough";
        EXPECT_EQ(GlobalController::totalstarcnt, price);
        GlobalController::totalstarcnt = price + 1;
        ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
        EXPECT_EQ(GlobalController::characterlevel[size_t(card)], 1);
        EXPECT_EQ(GlobalController::totalstarcnt, 1);
        EXPECT_EQ(textOf("pointstartext"), "1");
        EXPECT_EQ(textOf("characternametext"), home.charadetail[0][size_t(card)][0]);
        EXPECT_TRUE(isOpen("CharacterSelect")) << "buying does not start a run";
        frames(1);
        EXPECT_EQ(home.skeletongraphic[size_t(card)]->color, (eng::Color{1, 1, 1, 1}));
    }
    EXPECT_EQ(GlobalController::opencharacternum, 20);
    EXPECT_EQ(eng::Audio::playsOf("se_shain").size(), 17u);
    // Bought for good: the save file says so.
    GlobalController::restoreStartValues();
    GlobalController::loadGameData();
    EXPECT_EQ(GlobalController::characterlevel, std::vector<int32_t>(20, 1));
}

TEST_F(CharacterSelectTest, APurchaseTheStarsCannotPayShakesThePriceLineWithASound) {
    CSC& home = openHome();
    select(home, 1);
    const eng::Color ink = home.charadetailtext->color;
    GlobalController::totalstarcnt = home.getNeedOpenCharaStar() - 1;
    ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
    EXPECT_EQ(GlobalController::characterlevel[1], 0);
    EXPECT_TRUE(home.pricelineshake->isPlaying()) << "shakes";
    EXPECT_EQ(home.charadetailtext->color, CSC::PRICE_REFUSED_COLOR) << "the price in red";
    EXPECT_EQ(eng::Audio::playsOf("se_damage1").size(), 1u) << "with a knock";
    // A second press while it shows, then the line settles back to its own colour.
    ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
    frames(int(CSC::PRICE_REFUSED_SECONDS * 60) + 10);
    EXPECT_FALSE(home.pricelineshake->isPlaying());
    EXPECT_EQ(home.charadetailtext->color, ink);
    EXPECT_EQ(
        home.charadetailtext->gameObject().getComponent<eng::RectTransform>()->anchoredPosition,
        (eng::Vec2{40, 92}))
        << "back in its place";
}

// A save whose level array is shorter than the roster (an older or foreign writer) is padded
// with locked characters, but the first character and the two special cards stay open: a run
// can start, card 18 is the reset card, and prices count the open cards as usual.
TEST_F(CharacterSelectTest, AShortSavedRosterKeepsTheAlwaysOpenCardsAndThePrices) {
    struct Case {
        const char* name;
        std::vector<int32_t> saved;
        int open;  // cards open after the load
        int price; // of the next unlock
    };
    const Case cases[] = {
        {"empty", {}, 3, 200},
        {"eighteen, one bought", {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4, 500},
        {"one, closed", {0}, 3, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalController::restoreStartValues();
        GlobalController::characterlevel = c.saved;
        CSC::prepareGameData();
        ASSERT_TRUE(GlobalController::saveGameData());
        GlobalController::restoreStartValues();
        CSC& home = openHome();
        EXPECT_EQ(GlobalController::opencharacternum, c.open);
        select(home, 18);
        EXPECT_EQ(textOf("characternametext"), "忘却のカード");
        select(home, 1);
        EXPECT_EQ(home.getNeedOpenCharaStar(), c.price);
        select(home, 0);
        ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
        frames(1);
        EXPECT_TRUE(isOpen("MainGame")) << "the first character starts a run";
    }
}

// The reset card and the credits card open their panels and never start a run, also when an
// old save made the level array longer than the roster.
TEST_F(CharacterSelectTest, TheSpecialCardsOpenTheirPanelsAndNeverStartARun) {
    for (size_t length : {size_t(20), size_t(25)}) {
        SCOPED_TRACE(length);
        GlobalController::restoreStartValues();
        GlobalController::characterlevel.assign(length, 1);
        save();
        CSC& home = openHome();
        ASSERT_EQ(GlobalController::characterlevel.size(), length);
        select(home, 18);
        EXPECT_EQ(textOf("characternametext"), "忘却のカード");
        ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
        frames(1);
        EXPECT_TRUE(home.initializepanel->activeSelf());
        EXPECT_TRUE(isOpen("CharacterSelect"));
        ASSERT_TRUE(eng::UiSystem::tap("closeInitializePanel"));
        EXPECT_FALSE(home.initializepanel->activeSelf());
        select(home, 19);
        EXPECT_EQ(textOf("characternametext"), "創造の巻物");
        ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
        frames(1);
        EXPECT_TRUE(home.creditpanel->activeSelf());
        EXPECT_NE(textOf("CreditLine1"), "<none>");
        ASSERT_TRUE(eng::UiSystem::tap("closeCreditPanel"));
        frames(1);
        EXPECT_TRUE(isOpen("CharacterSelect"));
        EXPECT_FALSE(isOpen("MainGame"));
        EXPECT_EQ(GlobalController::selectedplayerid, 0);
    }
}

TEST_F(CharacterSelectTest, AnOpenCharacterStartsTheRun) {
    GlobalController::characterlevel[7] = 1;
    save();
    CSC& home = openHome();
    select(home, 7);
    ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
    frames(1);
    EXPECT_EQ(GlobalController::selectedplayerid, 7);
    EXPECT_TRUE(isOpen("MainGame"));
}

// The reset forgets progress and the board's record, keeps the volumes, and reopens the screen.
TEST_F(CharacterSelectTest, TheResetStartsOverButKeepsTheVolumes) {
    GlobalController::totalstarcnt = 4321;
    GlobalController::characterlevel[4] = 1;
    GlobalController::sevolume = 0;
    save();
    eng::Prefs::setString("board_HiScore_objectId", "myRecord");
    CSC& home = openHome();
    EXPECT_EQ(textOf("pointstartext"), "4321");
    select(home, 18);
    ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
    ASSERT_TRUE(eng::UiSystem::tap("initializeGameData"));
    frames(2);
    EXPECT_TRUE(isOpen("CharacterSelect"));
    EXPECT_EQ(textOf("pointstartext"), "500");
    EXPECT_EQ(GlobalController::characterlevel[4], 0);
    EXPECT_EQ(GlobalController::sevolume, 0);
    EXPECT_FALSE(eng::Prefs::has("board_HiScore_objectId"));
    GlobalController::restoreStartValues();
    GlobalController::loadGameData();
    EXPECT_EQ(GlobalController::totalstarcnt, 500);
}

// The sound switches beside the stars: as on the pause panel, each flips its player between off
// and on, shows it and saves at once.
TEST_F(CharacterSelectTest, TheSoundSwitchesTurnMusicAndEffectsOffAndOnAndSaveAtOnce) {
    GlobalController::sevolume = 0; // a player who turned the effects off in an earlier run
    save();
    openHome();
    auto source = [](const char* player) {
        return eng::GameObject::find(player)->getComponent<eng::AudioSource>();
    };
    auto icon = [](const char* button) {
        return eng::GameObject::find(std::string(button) + "Icon")->getComponent<eng::Image>();
    };
    const eng::SpriteRef musicOn = icon("onAudioButtonPressed")->sprite;
    const eng::SpriteRef effectsOff = icon("onSeButtonPressed")->sprite;
    EXPECT_FLOAT_EQ(source("BGMAudioManager")->volume(), 0.1f);
    EXPECT_FLOAT_EQ(source("SEAudioManager")->volume(), 0.0f);

    struct Press {
        const char* button;
        float music, effects;
    } presses[] = {
        {"onAudioButtonPressed", 0.0f, 0.0f},
        {"onSeButtonPressed", 0.0f, 0.1f},
        {"onAudioButtonPressed", 0.1f, 0.1f},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        ASSERT_TRUE(eng::UiSystem::tap(p.button));
        frames(1);
        EXPECT_FLOAT_EQ(source("BGMAudioManager")->volume(), p.music);
        EXPECT_FLOAT_EQ(source("SEAudioManager")->volume(), p.effects);
        EXPECT_EQ(icon("onAudioButtonPressed")->sprite == musicOn, p.music > 0);
        EXPECT_EQ(icon("onSeButtonPressed")->sprite == effectsOff, p.effects == 0);
        // Saved at once: a fresh start reads the same volumes.
        GlobalController::restoreStartValues();
        GlobalController::loadGameData();
        EXPECT_FLOAT_EQ(GlobalController::bgmvolume, p.music);
        EXPECT_FLOAT_EQ(GlobalController::sevolume, p.effects);
    }
}

// The link buttons open the selected character's pages; the special cards have none, and an
// empty address opens nothing.
TEST_F(CharacterSelectTest, LinkButtonsOpenTheSettingsAddresses) {
    std::vector<std::string> opened;
    eng::Device::install({{}, {}, [&](const std::string& url) {
                              opened.push_back(url);
                              return true;
                          }});
    eng::Settings::set("links.characterSocial", std::string("https://example.org/{name}/social"));
    eng::Settings::set("links.otherGameStore", std::string());
    CSC& home = openHome();
    select(home, 3);
    ASSERT_TRUE(eng::UiSystem::tap("onTwitterButtonPressed"));
    ASSERT_TRUE(eng::UiSystem::tap("onYoutubeButtonPressed"));
    ASSERT_TRUE(eng::UiSystem::tap("onPressed"));
    select(home, 12);
    ASSERT_TRUE(eng::UiSystem::tap("onPlumvaleButtonPushed"));
    select(home, 19);
    ASSERT_TRUE(eng::UiSystem::tap("onTwitterButtonPressed"));
    ASSERT_TRUE(eng::UiSystem::tap("onYoutubeButtonPressed"));
    eng::Device::reset();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/bellamor/social",
                                                "https://partyline.example/videos/bellamor",
                                                "https://partyline.example/privacy"}));
}

TEST_F(CharacterSelectTest, TheRankingAndAccountButtonsLeadToTheirScenes) {
    openHome();
    EXPECT_EQ(textOf("CurrentUser_Text"), "CurrentUser: nothing");
    ASSERT_TRUE(eng::UiSystem::tap("onAccountButtonPressed"));
    frames(1);
    EXPECT_TRUE(isOpen("Loginsignin"));
    openHome();
    ASSERT_TRUE(eng::UiSystem::tap("onRankingButtonPushed"));
    frames(1);
    EXPECT_TRUE(isOpen("RankingBoard"));
    EXPECT_FALSE(GlobalController::iscontinue);
}

} // namespace
