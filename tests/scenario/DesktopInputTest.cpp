// The game in a window driven through the platform's own events: a game pad (SDL's virtual
// joystick stands in for one, plugged in while the game runs) whose Y and either shoulder start
// magical mode once the gauge is full, while the play buttons and the start prompt's cards show
// its glyphs until the next click; and a mouse wheel that moves the home screen's cards one a
// notch and scrolls the credits, recorded and replayed like the other inputs.
#include "content/Module.h"
#include "content/Registry.h"
#include "content/ui/WindowIcon.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiSystem.h"
#include "game/home/CharacterSelectController.h"
#include "game/state/GlobalController.h"
#include "support/EngineFixture.h"
#include "support/TempDataDir.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using GC = GlobalController;

bool shown(const char* name) {
    eng::Scene* scene = eng::SceneManager::activeScene();
    eng::GameObject* o = scene ? scene->find(name, true) : nullptr;
    return o && o->activeInHierarchy();
}

class WindowedGame : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void open(const std::string& recordPath = {},
              std::optional<eng::InputScript> script = std::nullopt) {
        test::resetEngine();
        content::registerLayers();
        content::registerAllModules();
        // The dummy video driver's window never has the focus that pad events otherwise need.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        eng::AppConfig cfg;
        cfg.deterministic = true;
        cfg.firstScene = "CharacterSelect";
        cfg.recordPath = recordPath;
        // Small: every frame is drawn, and the tests look at the game, not at the picture.
        cfg.windowWidth = 480;
        cfg.windowHeight = 270;
        cfg.script = std::move(script);
        app = std::make_unique<eng::App>(cfg);
        std::string err;
        ASSERT_TRUE(app->start(&err)) << err;
        frames(1);
    }
    void attachPad() {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joy = SDL_JoystickOpen(index);
        ASSERT_NE(joy, nullptr) << SDL_GetError();
        frames(1);
        ASSERT_EQ(eng::Input::padsConnected(), 1);
    }
    void TearDown() override { close(); }
    void close() {
        if (joy) SDL_JoystickClose(joy);
        joy = nullptr;
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        index = -1;
        app.reset();
        eng::UiSystem::reset();
        eng::Runtime::reset();
        eng::Layers::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app->frame();
    }
    /// Presses and lets go of a pad button, a frame each.
    void tap(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(joy, b, 1);
        frames(1);
        SDL_JoystickSetVirtualButton(joy, b, 0);
        frames(1);
    }
    /// A run playing on its first map with a full magical gauge.
    void playingWithAFullGauge() {
        GC::Initialize();
        GC::nowgamemode = GC::MODE_GAME_PREPARE;
        eng::SceneManager::loadNow("MainGame");
        frames(2);
        GC::nowgamemode = GC::MODE_GAME_PLAYING; // as after the warm-up
        GC::magicalpower = GC::maxmagicalpower;
        for (int i = 0; i < 10 && !shown("setMagicalPower"); ++i)
            frames(1);
        ASSERT_TRUE(shown("setMagicalPower"));
    }

    testsupport::TempDataDir data;
    std::unique_ptr<eng::App> app;
    int index = -1;
    SDL_Joystick* joy = nullptr;
};

TEST_F(WindowedGame, APadsYAndEitherShoulderStartMagicalModeWhenTheGaugeIsFull) {
    attachPad();
    for (auto b : {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                   SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(b));
        playingWithAFullGauge();
        ASSERT_FALSE(GC::magicalmode);
        tap(SDL_CONTROLLER_BUTTON_X); // an attack is no magic
        EXPECT_FALSE(GC::magicalmode);
        tap(b);
        EXPECT_TRUE(GC::magicalmode);
        EXPECT_FALSE(shown("setMagicalPower")) << "the button is used up";
    }
    // Not before the gauge is full.
    playingWithAFullGauge();
    GC::magicalpower = 0;
    frames(2);
    tap(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_FALSE(GC::magicalmode);
}

TEST_F(WindowedGame, ThePlayButtonsShowPadGlyphsUntilTheNextClick) {
    attachPad();
    GC::Initialize();
    GC::nowgamemode = GC::MODE_GAME_PREPARE;
    eng::SceneManager::loadNow("MainGame");
    frames(2);
    // The start prompt's cards name the same buttons as the play buttons do.
    const char* keys[] = {"pushJumpButtonKey", "pushAttackButtonKey", "StartPromptJumpKeys",
                          "StartPromptAttackKeys"};
    const char* glyphs[] = {"pushJumpButtonPad", "pushAttackButtonPad", "onPauseButtonPressedPad",
                            "StartPromptJumpPad", "StartPromptAttackPad"};
    for (const char* k : keys)
        EXPECT_TRUE(shown(k)) << k;
    for (const char* g : glyphs)
        EXPECT_FALSE(shown(g)) << g;

    tap(SDL_CONTROLLER_BUTTON_B);
    for (const char* k : keys)
        EXPECT_FALSE(shown(k)) << k;
    for (const char* g : glyphs)
        EXPECT_TRUE(shown(g)) << g;
    EXPECT_TRUE(shown("StartPrompt")) << "an attack alone does not start play";
    for (auto [glyph, letter] : {std::pair{"StartPromptJumpPadALetter", "A"},
                                 std::pair{"StartPromptAttackPadXLetter", "X"},
                                 std::pair{"StartPromptAttackPadBLetter", "B"}}) {
        eng::GameObject* o = eng::SceneManager::activeScene()->find(glyph, true);
        ASSERT_NE(o, nullptr) << glyph;
        EXPECT_TRUE(o->activeInHierarchy()) << glyph;
        EXPECT_EQ(o->getComponent<eng::Label>()->text, letter);
    }

    // A click anywhere: the player is on the mouse again.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 240;
    e.button.y = 60;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    e.type = SDL_MOUSEBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    frames(1);
    for (const char* k : keys)
        EXPECT_TRUE(shown(k)) << k;
    for (const char* g : glyphs)
        EXPECT_FALSE(shown(g)) << g;
}

// A wheel over the cards moves one card a notch (towards the player: the next), also a fast
// turn of several; over the open credits it scrolls them, and stops at their ends. What it did
// is recorded as wheel lines, and the recording replays to the same card.
TEST_F(WindowedGame, TheWheelMovesTheCardsOneANotchAndScrollsTheCredits) {
    // In the test's own folder: a shared temporary folder is written by every suite running at
    // once on the machine, and another run's recording would be read back as this one's.
    const std::string path = data.file("wheel-record.txt");
    close();
    open(path);
    frames(2);
    auto* home = eng::GameObject::find("CharacterSelectController")
                     ->getComponent<CharacterSelectController>();
    // Window pixels (the window is 480x270: a quarter of the reference canvas).
    auto turn = [&](int x, int y, float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.y = -int(notches); // SDL: positive away from the player
        e.wheel.preciseY = -notches;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    // Until the row has glided to a stop.
    auto settle = [&] {
        float x = home->selectpos->anchoredPosition.x;
        for (int i = 0; i < 300; ++i) {
            frames(1);
            float now = home->selectpos->anchoredPosition.x;
            if (now == x) break;
            x = now;
        }
    };
    turn(240, 112, 1);
    frames(1);
    settle();
    EXPECT_EQ(home->selectcharanum, 1) << "one notch, one card";
    turn(240, 112, 3);
    frames(1);
    settle();
    EXPECT_EQ(home->selectcharanum, 4);
    turn(240, 112, -0.5f); // half a notch (a fine-grained wheel): not yet
    frames(1);
    settle();
    EXPECT_EQ(home->selectcharanum, 4);
    turn(240, 112, -0.5f);
    frames(1);
    settle();
    EXPECT_EQ(home->selectcharanum, 3);
    turn(240, 22, 1); // over the top bar, not the cards
    frames(1);
    settle();
    EXPECT_EQ(home->selectcharanum, 3);

    // The credits, from the scroll card.
    home->selectpos->anchoredPosition.x =
        -CharacterSelectController::DEF_POS -
        CharacterSelectController::CHARA_DISTANCE * float(GlobalController::CHARANUM_COUNT - 1);
    frames(2);
    ASSERT_EQ(home->selectcharanum, GlobalController::CHARANUM_COUNT - 1);
    ASSERT_TRUE(eng::UiSystem::tap("onCharacterSelect"));
    frames(30);
    eng::GameObject* list = eng::GameObject::find("CreditScroll");
    ASSERT_NE(list, nullptr);
    auto* content = list->getComponent<eng::ScrollView>()->content.get();
    const float top = content->anchoredPosition.y;
    turn(240, 135, 2);
    frames(2);
    const float down = content->anchoredPosition.y;
    EXPECT_NEAR(top - down, 240, 1) << "two notches down the list";
    EXPECT_EQ(home->selectcharanum, GlobalController::CHARANUM_COUNT - 1)
        << "the cards under the panel stay";
    turn(240, 135, -5);
    frames(2);
    EXPECT_EQ(content->anchoredPosition.y, top) << "no further than the top";
    for (int i = 0; i < 60; ++i)
        turn(240, 135, 1);
    frames(2);
    const float bottom = content->anchoredPosition.y;
    EXPECT_LT(bottom, down);
    turn(240, 135, 1);
    frames(2);
    EXPECT_EQ(content->anchoredPosition.y, bottom) << "no further than the end";
    close();

    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    EXPECT_NE(text.str().find(" wheel CharacterScroll 3\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(" wheel CreditScroll 2\n"), std::string::npos) << text.str();
    std::string err;
    auto script = eng::InputScript::parse(text.str(), &err);
    ASSERT_TRUE(script) << err;
    open({}, *script);
    home = eng::GameObject::find("CharacterSelectController")
               ->getComponent<CharacterSelectController>();
    frames(script->lastFrame() + 2);
    settle();
    EXPECT_EQ(home->selectcharanum, 3) << "the replay turned the wheel as the player did";
}

// The window's icon is the game's own art on a rounded tile: opaque inside, clear in the
// corners the rounding leaves, and in colour (not a blank or a black square).
TEST(WindowIcon, IsTheGamesArtOnARoundedTile) {
    eng::Bitmap icon = content::windowIcon(64);
    ASSERT_EQ(icon.width, 64);
    ASSERT_EQ(icon.height, 64);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_EQ(icon.at(x, y).a, 0.0f) << x << "," << y;
    int opaque = 0, colourful = 0;
    for (int y = 8; y < 56; ++y)
        for (int x = 8; x < 56; ++x) {
            eng::Color c = icon.at(x, y);
            opaque += c.a > 0.99f;
            colourful += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3f;
        }
    EXPECT_EQ(opaque, 48 * 48);
    EXPECT_GT(colourful, 48 * 48 / 2);
    icon.savePng((std::filesystem::path(::testing::TempDir()) / "window-icon.png").string());
}

} // namespace
