// A run played with a real game pad (SDL's virtual joystick stands in for one, plugged in while
// the game runs): its Y and either shoulder start magical mode once the gauge is full, and the
// play buttons show the pad's glyphs while it is in use and their keys again after a click.
#include "content/Module.h"
#include "content/Registry.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/ui/UiSystem.h"
#include "game/state/GlobalController.h"
#include "support/EngineFixture.h"
#include "support/TempDataDir.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

using GC = GlobalController;

bool shown(const char* name) {
    eng::Scene* scene = eng::SceneManager::activeScene();
    eng::GameObject* o = scene ? scene->find(name, true) : nullptr;
    return o && o->activeInHierarchy();
}

class PadPlay : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        content::registerLayers();
        content::registerAllModules();
        // The dummy video driver's window never has the focus that pad events otherwise need.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        eng::AppConfig cfg;
        cfg.deterministic = true;
        cfg.firstScene = "CharacterSelect";
        app = std::make_unique<eng::App>(cfg);
        std::string err;
        ASSERT_TRUE(app->start(&err)) << err;
        frames(1);
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joy = SDL_JoystickOpen(index);
        ASSERT_NE(joy, nullptr) << SDL_GetError();
        frames(1);
        ASSERT_EQ(eng::Input::padsConnected(), 1);
    }
    void TearDown() override {
        if (joy) SDL_JoystickClose(joy);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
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

TEST_F(PadPlay, YAndEitherShoulderStartMagicalModeWhenTheGaugeIsFull) {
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

TEST_F(PadPlay, ThePlayButtonsShowPadGlyphsUntilTheNextClick) {
    GC::Initialize();
    GC::nowgamemode = GC::MODE_GAME_PREPARE;
    eng::SceneManager::loadNow("MainGame");
    frames(2);
    const char* keys[] = {"pushJumpButtonKey", "pushAttackButtonKey"};
    const char* glyphs[] = {"pushJumpButtonPad", "pushAttackButtonPad", "onPauseButtonPressedPad"};
    for (const char* k : keys)
        EXPECT_TRUE(shown(k)) << k;
    for (const char* g : glyphs)
        EXPECT_FALSE(shown(g)) << g;

    tap(SDL_CONTROLLER_BUTTON_B);
    for (const char* k : keys)
        EXPECT_FALSE(shown(k)) << k;
    for (const char* g : glyphs)
        EXPECT_TRUE(shown(g)) << g;

    // A click anywhere: the player is on the mouse again.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 640;
    e.button.y = 200;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    e.type = SDL_MOUSEBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    frames(1);
    for (const char* k : keys)
        EXPECT_TRUE(shown(k)) << k;
    for (const char* g : glyphs)
        EXPECT_FALSE(shown(g)) << g;
}

} // namespace
