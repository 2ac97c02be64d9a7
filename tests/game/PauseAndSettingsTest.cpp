// Pause, the pause panel's switches and exits, and the play buttons' look.
#include "content/ui/HudArt.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/run/GamePlayButtonController.h"
#include "game/run/MainGameController.h"
#include "game/sound/BGMAudioManagerScript.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GlobalController.h"
#include "game/state/binarySaveLoad.h"
#include "support/RunTestScene.h"
#include "support/TempDataDir.h"

namespace {

using GC = GlobalController;

// Opens a run with its display and works the pause button, the panel's switches and the play
// buttons as a player would, by taps, keys or pad buttons. Whether the game is paused is read from
// the global time scale, with the panel and the pause icon expected to agree with it. The switches
// change the static settings, the icons and the saved file together, so the tests compare all of
// these after a tap. GC::Initialize() comes before a test's own values, and openRun() after most
// of them, so the run starts from the prepared state.
class PauseAndSettings : public test::RunFixture {
protected:
    // The time scale and the installed device hooks are global and outlive a test. Without the
    // reset, a test that ended while paused would leave game time stopped for the next one.
    void TearDown() override {
        eng::Time::setTimeScale(1);
        eng::Device::reset();
        RunFixture::TearDown();
    }
    bool panelOpen() const { return run.display.panel.background->activeSelf(); }
    eng::SpriteRef pauseLook() const {
        return run.display.hud.pauseButton->gameObject().getComponent<eng::Image>()->sprite;
    }
    /// The saved record as the file holds it now.
    GC::GameData saved() const {
        std::optional<GC::GameData> d;
        EXPECT_EQ(binarySaveLoad::Load(GC::filename, d), binarySaveLoad::Success);
        // A failed load has already been reported above; falling back to a default record avoids
        // reading an empty optional.
        return d.value_or(GC::GameData{});
    }
};

TEST_F(PauseAndSettings, PausingStopsGameTimeAndOpensThePanelPausingAgainResumes) {
    GC::Initialize();
    openRun();
    EXPECT_FALSE(panelOpen()) << "closed at creation";
    EXPECT_EQ(pauseLook(), content::hud::pauseIcon());

    ASSERT_TRUE(eng::UiSystem::tap("onPauseButtonPressed"));
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(pauseLook(), content::hud::playIcon());
    // Exact equality is right for this double: at scale 0 nothing is added to it, so there is no
    // rounding to allow for.
    double t = eng::Time::time();
    frames(10);
    EXPECT_EQ(eng::Time::time(), t) << "game time stands still";

    // The pause button stays pressable over the open panel.
    ASSERT_TRUE(eng::UiSystem::tap("onPauseButtonPressed"));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(pauseLook(), content::hud::pauseIcon());
    // Resuming only sets the scale; a frame has to run before game time moves on.
    frames(1);
    EXPECT_GT(eng::Time::time(), t);
}

TEST_F(PauseAndSettings, APadsStartPausesAndResumesAndItsFaceButtonsPressThePlayButtons) {
    GC::Initialize();
    openRun();
    frames(1);
    app().queuePad(eng::PadButton::Start);
    frames(1);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(panelOpen());
    app().queuePad(eng::PadButton::Start);
    frames(1);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FALSE(panelOpen());

    auto alpha = [](eng::Button* b) { return b->gameObject().getComponent<eng::Image>()->color.a; };
    // Read as a baseline just before the presses, so the checks measure only the fade and do not
    // depend on the starting look.
    float jump = alpha(run.display.hud.jumpButton), attack = alpha(run.display.hud.attackButton);
    app().queuePad(eng::PadButton::A);
    frames(1);
    EXPECT_NEAR(alpha(run.display.hud.jumpButton), jump - 0.1f, 1e-5f) << "A is the jump";
    // Each of the two buttons fades the attack button by 0.1, so both together give the 0.2
    // expected below.
    for (auto b : {eng::PadButton::X, eng::PadButton::B}) {
        app().queuePad(b);
        frames(1);
    }
    EXPECT_NEAR(alpha(run.display.hud.attackButton), attack - 0.2f, 1e-5f) << "X and B attack";
}

TEST_F(PauseAndSettings, GoingToTheBackgroundOrComingBackPausesWhetherRunningOrPausedAlready) {
    GC::Initialize();
    openRun();
    eng::Runtime::broadcastApplicationPause(true);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    EXPECT_TRUE(panelOpen());
    // The false signal, sent on coming back, must not be taken as a request to resume. It pauses
    // again, and the game stays stopped until the player presses the button.
    eng::Runtime::broadcastApplicationPause(false);
    EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "a returning player finds the game waiting";
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(pauseLook(), content::hud::playIcon());

    // A scale that is not exactly 1 counts as paused: the button resumes.
    eng::Time::setTimeScale(0.5f);
    ASSERT_TRUE(eng::UiSystem::tap("onPauseButtonPressed"));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(PauseAndSettings, TheMusicSwitchGoesBetweenOffAndTheSwitchVolumeAndSavesEachTime) {
    // Created before anything is saved and kept until the test ends, because every tap on a switch
    // below writes the settings file.
    testsupport::TempDataDir dir;
    GC::Initialize();
    GC::bgmvolume = 0.1f;
    // Differs from 0.1 on purpose: turning sound off and on again must give 0.1, which shows that
    // the old volume is not remembered.
    GC::sevolume = 0.35f; // not the switch's own volume: it is not restored
    openRun();
    ASSERT_TRUE(eng::UiSystem::tap("onPauseButtonPressed"));
    frames(1); // the panel's first frame shows the switches
    auto* music = run.display.panel.AudioImage;
    auto* se = run.display.panel.SeImage;
    EXPECT_EQ(music->sprite, content::hud::musicOnIcon());
    EXPECT_EQ(se->sprite, content::hud::soundOnIcon());

    ASSERT_TRUE(eng::UiSystem::tap("onAudioButtonPressed"));
    EXPECT_FLOAT_EQ(run.music->getVolume(), 0.0f);
    EXPECT_FLOAT_EQ(GC::bgmvolume, 0.0f);
    EXPECT_EQ(music->sprite, content::hud::musicOffIcon());
    // The file is read back after the tap itself, without closing the panel, so the switch must
    // save at once.
    EXPECT_FLOAT_EQ(saved().GD_bgmvolume, 0.0f);

    ASSERT_TRUE(eng::UiSystem::tap("onAudioButtonPressed"));
    EXPECT_FLOAT_EQ(run.music->getVolume(), 0.1f);
    EXPECT_EQ(music->sprite, content::hud::musicOnIcon());
    EXPECT_FLOAT_EQ(saved().GD_bgmvolume, 0.1f);

    ASSERT_TRUE(eng::UiSystem::tap("onSeButtonPressed"));
    EXPECT_FLOAT_EQ(saved().GD_sevolume, 0.0f);
    EXPECT_EQ(se->sprite, content::hud::soundOffIcon());
    ASSERT_TRUE(eng::UiSystem::tap("onSeButtonPressed"));
    EXPECT_FLOAT_EQ(saved().GD_sevolume, 0.1f) << "the switch knows only off and 0.1";
}

TEST_F(PauseAndSettings, TheVibrationSwitchSavesAndGivesATasteWhenSwitchedOn) {
    testsupport::TempDataDir dir;
    int buzzes = 0;
    // Installs a device that reports true from its first hook and counts calls to the second, so
    // each vibration can be counted.
    eng::Device::install({[] { return true; }, [&] { ++buzzes; }, {}});
    GC::Initialize();
    GC::viberation = false;
    openRun();
    ASSERT_TRUE(eng::UiSystem::tap("onPauseButtonPressed"));
    frames(1);
    auto* look = run.display.panel.VibrationImage;
    EXPECT_EQ(look->sprite, content::hud::vibrationOffIcon());

    ASSERT_TRUE(eng::UiSystem::tap("onVibrationButtonPressed"));
    EXPECT_TRUE(GC::viberation);
    EXPECT_EQ(buzzes, 1);
    EXPECT_EQ(look->sprite, content::hud::vibrationOnIcon());
    EXPECT_TRUE(saved().GD_viberation);

    ASSERT_TRUE(eng::UiSystem::tap("onVibrationButtonPressed"));
    EXPECT_FALSE(GC::viberation);
    // Still 1 after switching off: only switching on gives a sample.
    EXPECT_EQ(buzzes, 1);
    EXPECT_FALSE(saved().GD_viberation);
}

TEST_F(PauseAndSettings, HomeLeavesTheRunWithoutGameOverAndTimeRunningAgain) {
    GC::Initialize();
    openRun();
    // The target scene must be registered before the home button is tapped, or there would be
    // nothing to load under that name.
    eng::SceneManager::registerScene("CharacterSelect", [](eng::Scene&) {});
    // Had the run ended normally, these 33 stars would bring the total to 533. Leaving through the
    // panel must keep it at 500.
    GC::getstarcnt = 33;
    GC::totalstarcnt = 500;
    GC::questprogress[GC::ENEMY_ALL] = 9;
    ASSERT_TRUE(eng::UiSystem::tap("onPauseButtonPressed"));
    ASSERT_TRUE(eng::UiSystem::tap("onReturnToHomeButtonPressed"));
    // Checked before the next frame: leaving has to undo the pause itself, as the scale is global
    // and would stop the next scene too.
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    frames(1);
    ASSERT_NE(eng::SceneManager::activeScene(), nullptr);
    EXPECT_EQ(eng::SceneManager::activeScene()->name(), "CharacterSelect");
    EXPECT_EQ(GC::totalstarcnt, 500) << "the abandoned run's stars are not added";
    EXPECT_EQ(GC::questprogress[GC::ENEMY_ALL], 0);
}

TEST_F(PauseAndSettings, PlayButtonsHintOnTheFirstMapAndFadeATenthWithEveryPressOrKey) {
    GC::Initialize();
    openRun();
    frames(1);
    auto* jump = run.display.hud.jumpButton->gameObject().getComponent<eng::Image>();
    // The icon is the button's first child and has an image of its own, so its colour is checked
    // separately.
    auto* jumpIcon =
        run.display.hud.jumpButton->gameObject().children().front()->getComponent<eng::Image>();
    EXPECT_FLOAT_EQ(jump->color.a, 0.4f);
    EXPECT_FLOAT_EQ(jumpIcon->color.a, 1.0f);

    // A tap and a key press fade alike; the icon takes the button's colour.
    ASSERT_TRUE(eng::UiSystem::tap("pushJumpButton"));
    EXPECT_NEAR(jump->color.a, 0.3f, 1e-5f);
    // The icon drops from 1.0 straight to 0.3, because it copies the button's new alpha and does
    // not lose a tenth of its own.
    EXPECT_NEAR(jumpIcon->color.a, 0.3f, 1e-5f);
    app().queueKey(eng::Key::N);
    frames(1);
    EXPECT_NEAR(jump->color.a, 0.2f, 1e-5f);
    // Four more taps take 0.4 from the 0.2 that is left, giving -0.2.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(eng::UiSystem::tap("pushJumpButton"));
    EXPECT_NEAR(jump->color.a, -0.2f, 1e-5f) << "no lower bound";
    auto* attack = run.display.hud.attackButton->gameObject().getComponent<eng::Image>();
    EXPECT_FLOAT_EQ(attack->color.a, 0.4f) << "the other button keeps its own";
}

TEST_F(PauseAndSettings, OnLaterMapsThePlayButtonsAreInvisibleYetStillPressable) {
    GC::Initialize();
    // Set after Initialize and before the run opens, so the buttons are created as on a later map
    // and skip the first map's hint.
    GC::nowgamemode = GC::MODE_GAME_STAGECLEAR;
    openRun();
    frames(1);
    for (eng::Button* b : {run.display.hud.jumpButton, run.display.hud.attackButton}) {
        auto* img = b->gameObject().getComponent<eng::Image>();
        auto* icon = b->gameObject().children().front()->getComponent<eng::Image>();
        EXPECT_FLOAT_EQ(img->color.a, 0.0f);
        EXPECT_FLOAT_EQ(icon->color.a, 0.0f);
        // Hit testing still finds it at its place.
        auto at = eng::UiSystem::screenPosition(b->gameObject().name());
        // The position is optional and is dereferenced in the next step, so the test must stop
        // here if the button was not found.
        ASSERT_TRUE(at);
        eng::GameObject* hit = eng::UiSystem::hitTest(*at);
        ASSERT_NE(hit, nullptr);
        bool onButton = false;
        // The hit may be the icon lying on the button, so the search climbs through the parents
        // until it meets the button itself.
        for (eng::GameObject* o = hit; o; o = o->parent())
            onButton = onButton || o == &b->gameObject();
        EXPECT_TRUE(onButton) << b->gameObject().name();
    }
}

} // namespace
