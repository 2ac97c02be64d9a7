#include "game/run/MainGameSettingPanelController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/sound/BGMAudioManagerScript.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/state/GlobalController.h"

using GC = GlobalController;

namespace {

void showSwitch(const eng::Ref<eng::Image>& image, bool on, const eng::SpriteRef& onLook,
                const eng::SpriteRef& offLook) {
    if (eng::Image* img = image.get()) img->sprite = on ? onLook : offLook;
}

/// Flips a player's volume between off (0) and on; returns whether it is on now. A saved volume
/// other than the switch's own is not restored: the switch knows only 0 and on.
template <class Player> bool toggleVolume(Player& player, float onVolume) {
    bool on = player.getVolume() == 0;
    player.setVolome(on ? onVolume : 0.0f);
    return on;
}

} // namespace

void MainGameSettingPanelController::start() {
    if (!bgmaudio) eng::Log::error("MainGameSettingPanelController: 'bgmaudio' is not set");
    if (!seaudio) eng::Log::error("MainGameSettingPanelController: 'seaudio' is not set");
    InitializeSettingPanel();
}

void MainGameSettingPanelController::InitializeSettingPanel() {
    if (BGMAudioManagerScript* m = bgmaudio.get())
        showSwitch(AudioImage, m->getVolume() != 0, AudioOnImage, AudioOffImage);
    if (SEAudioManagerScript* s = seaudio.get())
        showSwitch(SeImage, s->getVolume() != 0, SeOnImage, SeOffImage);
    showSwitch(VibrationImage, GC::viberation, VibrationOnImage, VibrationOffImage);
}

void MainGameSettingPanelController::onAudioButtonPressed() {
    if (BGMAudioManagerScript* m = bgmaudio.get())
        showSwitch(AudioImage, toggleVolume(*m, SWITCH_ON_VOLUME), AudioOnImage, AudioOffImage);
    GC::saveGameData();
}

void MainGameSettingPanelController::onSeButtonPressed() {
    if (SEAudioManagerScript* s = seaudio.get())
        showSwitch(SeImage, toggleVolume(*s, SWITCH_ON_VOLUME), SeOnImage, SeOffImage);
    GC::saveGameData();
}

void MainGameSettingPanelController::onVibrationButtonPressed() {
    GC::viberation = !GC::viberation;
    showSwitch(VibrationImage, GC::viberation, VibrationOnImage, VibrationOffImage);
    // Switching on gives a taste of it.
    if (GC::viberation) GC::setVibration(0);
    GC::saveGameData();
}

void MainGameSettingPanelController::onRetryButtonPressed() {
    eng::Time::setTimeScale(1);
    GC::nowgamemode = GC::MODE_GAME_PREPARE;
    GC::Initialize();
    GC::clearQuestCount();
    eng::SceneManager::load("MainGame");
}

void MainGameSettingPanelController::onReturnToHomeButtonPressed() {
    eng::Time::setTimeScale(1);
    GC::clearQuestCount();
    eng::SceneManager::load("CharacterSelect");
}
