/*
 * Builds the heads-up display and pause panel of a run and connects them to the controllers that
 * drive them. buildRunDisplay has both sets of widgets made first; wireHud then hands the
 * display's pointers to the run controller and adds the display behaviours, and wirePause does the
 * same for the pause button and settings panel. Presses travel from a button's listener to a
 * controller method. The listeners hold plain pointers, or a reference to the run controller, so
 * these must live as long as a button can still fire.
 */
#include "content/scenes/MainGame.h"

#include "content/ui/HudArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTween.h"
#include "game/run/GamePlayButtonController.h"
#include "game/run/GamePlayUIController.h"
#include "game/run/MagicalPowerFlashController.h"
#include "game/run/MainGameController.h"
#include "game/run/MainGameSettingPanelController.h"
#include "game/run/MapNameTextController.h"
#include "game/run/MileageTextController.h"
#include "game/run/PauseButtonController.h"
#include "game/run/StartPromptController.h"
#include "game/sound/BGMAudioManagerScript.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GameText.h"
#include "game/state/GlobalController.h"

namespace content {

namespace {

// Every widget used here is dereferenced or handed on without a null check, so `hud` must come
// complete from buildRunHud.
void wireHud(eng::Scene& s, const content::hud::RunHud& hud, MainGameController& game) {
    game.remainmileagebar = hud.remainmileagebar;
    game.goalmileagetext = hud.goalmileagetext;
    game.magicalgauge = hud.magicalgauge;
    game.magicalbutton = hud.magicalbutton;
    game.MagicalPowerFlash = hud.MagicalPowerFlash;
    game.combotext = hud.combotext;
    game.questtext = hud.questtext;
    game.questprogresstext = hud.questprogresstext;
    game.questslashtext = hud.questslashtext;
    game.questparamtext = hud.questparamtext;
    game.questrewardtext = hud.questrewardtext;
    game.questcompletetext = hud.questcompletetext;
    game.questnewtext = hud.questnewtext;
    // Captures the controller by reference: `game` must outlive the button.
    hud.magicalbutton->addListener([&game] { game.setMagicalPower(); });

    hud.mileagetext->gameObject().addComponent<MileageTextController>();

    auto* ui = s.createObject("GamePlayUI", hud.canvas)->addComponent<GamePlayUIController>();
    ui->getpointstartext = hud.getpointstartext;
    ui->MapNameText = hud.MapNameText;
    eng::GameObject& banner = hud.MapNameText->gameObject();
    auto* bannerEnd = banner.addComponent<MapNameTextController>();
    // The tween must already be on the banner, as the result of getComponent is used at once.
    // push_back leaves callbacks added earlier in place.
    banner.getComponent<eng::UiTween>()->onFinished.push_back(
        [bannerEnd] { bannerEnd->setMapNameTextInActive(); });

    eng::GameObject& flash = *hud.MagicalPowerFlash;
    auto* flashEnd = flash.addComponent<MagicalPowerFlashController>();
    flash.getComponent<eng::UiTween>()->onFinished.push_back(
        [flashEnd] { flashEnd->endOfFlash(); });

    // The controller sits on an object of its own, so switching the prompt off below does not
    // switch off the object that carries it.
    auto* prompt =
        s.createObject("StartPromptController", hud.canvas)->addComponent<StartPromptController>();
    prompt->startprompt = hud.startPrompt;
    prompt->jumpdone = hud.startPromptJumpDone;
    prompt->attackdone = hud.startPromptAttackDone;
    // A later map of a run goes on playing: no prompt, not even for its first frame.
    if (GlobalController::nowgamemode == GlobalController::MODE_GAME_STAGECLEAR)
        hud.startPrompt->setActive(false);

    // Both play buttons get the same behaviour class and differ only in `key`: N for jump, M for
    // attack. The listener here covers only the behaviour's own reaction to a press.
    auto* jump = hud.jumpButton->gameObject().addComponent<GamePlayButtonController>();
    jump->key = GamePlayButtonController::N;
    hud.jumpButton->addListener([jump] { jump->onButtonPressed(); });
    auto* attack = hud.attackButton->gameObject().addComponent<GamePlayButtonController>();
    attack->key = GamePlayButtonController::M;
    hud.attackButton->addListener([attack] { attack->onButtonPressed(); });
}

void wirePause(const content::hud::RunHud& hud, const content::hud::PausePanel& panel,
               BGMAudioManagerScript* music, SEAudioManagerScript* effects) {
    namespace art = content::hud;
    auto* pause = hud.pauseButton->gameObject().addComponent<PauseButtonController>();
    pause->playimage = art::playIcon();
    pause->pauseimage = art::pauseIcon();
    // The same object that carries the settings controller below, so the pause button and the
    // settings share one panel.
    pause->background = panel.background;
    hud.pauseButton->addListener([pause] { pause->onPauseButtonPressed(); });

    // Each of the three toggles gets its image and both icons, so the controller can swap them
    // without knowing where the art comes from.
    auto* settings = panel.background->addComponent<MainGameSettingPanelController>();
    settings->bgmaudio = music;
    settings->seaudio = effects;
    settings->AudioImage = panel.AudioImage;
    settings->AudioOnImage = art::musicOnIcon();
    settings->AudioOffImage = art::musicOffIcon();
    settings->SeImage = panel.SeImage;
    settings->SeOnImage = art::soundOnIcon();
    settings->SeOffImage = art::soundOffIcon();
    settings->VibrationImage = panel.VibrationImage;
    settings->VibrationOnImage = art::vibrationOnIcon();
    settings->VibrationOffImage = art::vibrationOffIcon();
    panel.audioButton->addListener([settings] { settings->onAudioButtonPressed(); });
    panel.seButton->addListener([settings] { settings->onSeButtonPressed(); });
    panel.vibrationButton->addListener([settings] { settings->onVibrationButtonPressed(); });
    settings->languagecaption = panel.languageCaption;
    // Filled in once here so that the caption is right before the first press; the controller
    // holds the same label for later changes.
    panel.languageCaption->text = gametext::otherLanguageName();
    panel.languageButton->addListener([settings] { settings->onLanguageButtonPressed(); });
    panel.retryButton->addListener([settings] { settings->onRetryButtonPressed(); });
    panel.homeButton->addListener([settings] { settings->onReturnToHomeButtonPressed(); });
}

} // namespace

RunDisplay buildRunDisplay(eng::Scene& scene, MainGameController& game,
                           BGMAudioManagerScript* music, SEAudioManagerScript* effects) {
    RunDisplay d;
    d.hud = hud::buildRunHud(scene);
    d.panel = hud::buildPausePanel(scene);
    // Wiring comes after both builds because wirePause joins the two halves: the pause button
    // belongs to the display, its background to the panel.
    wireHud(scene, d.hud, game);
    wirePause(d.hud, d.panel, music, effects);
    return d;
}

} // namespace content
