/*
 * Works the pause panel's switches and its two exits. start draws the switches from the current
 * settings; after that each sound or vibration handler changes its own setting, redraws only its
 * own picture and then saves. The settings live outside the panel, in the two audio managers and
 * GlobalController, so the panel keeps no copy that could go stale. The exits prepare the global
 * run state first and load the scene last.
 */
#include "game/run/MainGameSettingPanelController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/sound/BGMAudioManagerScript.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/sound/SoundSwitch.h"
#include "game/state/GameText.h"
#include "game/state/GlobalController.h"

using GC = GlobalController;

void MainGameSettingPanelController::start() {
    // A missing manager is only logged: the code below skips it, so its switch keeps the scene's
    // picture.
    if (!bgmaudio) eng::Log::error("MainGameSettingPanelController: 'bgmaudio' is not set");
    if (!seaudio) eng::Log::error("MainGameSettingPanelController: 'seaudio' is not set");
    InitializeSettingPanel();
}

void MainGameSettingPanelController::InitializeSettingPanel() {
    // Any volume other than 0 counts as on, so 0.3 shows the same picture as 1.
    if (BGMAudioManagerScript* m = bgmaudio.get())
        SoundSwitch::show(AudioImage, m->getVolume() != 0, AudioOnImage, AudioOffImage);
    if (SEAudioManagerScript* s = seaudio.get())
        SoundSwitch::show(SeImage, s->getVolume() != 0, SeOnImage, SeOffImage);
    SoundSwitch::show(VibrationImage, GC::viberation, VibrationOnImage, VibrationOffImage);
    if (eng::Label* l = languagecaption.get()) l->text = gametext::otherLanguageName();
}

void MainGameSettingPanelController::onAudioButtonPressed() {
    if (BGMAudioManagerScript* m = bgmaudio.get())
        SoundSwitch::show(AudioImage, SoundSwitch::toggle(*m), AudioOnImage, AudioOffImage);
    GC::saveGameData();
}

void MainGameSettingPanelController::onSeButtonPressed() {
    if (SEAudioManagerScript* s = seaudio.get())
        SoundSwitch::show(SeImage, SoundSwitch::toggle(*s), SeOnImage, SeOffImage);
    GC::saveGameData();
}

void MainGameSettingPanelController::onVibrationButtonPressed() {
    // Flipped first, because the picture, the taste and the save all use the new value.
    GC::viberation = !GC::viberation;
    SoundSwitch::show(VibrationImage, GC::viberation, VibrationOnImage, VibrationOffImage);
    // Switching on gives a taste of it.
    if (GC::viberation) GC::setVibration(0);
    GC::saveGameData();
}

void MainGameSettingPanelController::onLanguageButtonPressed() {
    // Saves too; every label of the run that knows its words follows on the next frame.
    gametext::switchLanguage();
    // Read after the switch, since the other language is now the one just left.
    if (eng::Label* l = languagecaption.get()) l->text = gametext::otherLanguageName();
}

void MainGameSettingPanelController::onRetryButtonPressed() {
    eng::Time::setTimeScale(1);
    // In this mode StartPromptController shows its prompt, and checkQuestStatus leaves the
    // new-quest label alone.
    GC::nowgamemode = GC::MODE_GAME_PREPARE;
    GC::Initialize();
    GC::clearQuestCount();
    eng::SceneManager::load("MainGame");
}

void MainGameSettingPanelController::onReturnToHomeButtonPressed() {
    eng::Time::setTimeScale(1);
    // Unlike retry, this leaves the game mode as it stands.
    GC::clearQuestCount();
    eng::SceneManager::load("CharacterSelect");
}
