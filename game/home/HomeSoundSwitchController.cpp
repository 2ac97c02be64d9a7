/*
 * Keeps two switch pictures in step with the volumes held by the music and effect players. The
 * pictures are read from the players at start, and after a press from the result of
 * SoundSwitch::toggle, so no on/off state is kept here.
 */
#include "game/home/HomeSoundSwitchController.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/sound/BGMAudioManagerScript.h"
#include "game/sound/SEAudioManagerScript.h"
#include "game/sound/SoundSwitch.h"
#include "game/state/GlobalController.h"

void HomeSoundSwitchController::start() {
    if (!bgmaudio) eng::Log::error("HomeSoundSwitchController: 'bgmaudio' is not set");
    if (!seaudio) eng::Log::error("HomeSoundSwitchController: 'seaudio' is not set");
    showSwitches();
}

void HomeSoundSwitchController::showSwitches() {
    // Any volume other than 0 counts as on, so 0.1 shows the on picture.
    if (BGMAudioManagerScript* m = bgmaudio.get())
        SoundSwitch::show(AudioImage, m->getVolume() != 0, AudioOnImage, AudioOffImage);
    if (SEAudioManagerScript* s = seaudio.get())
        SoundSwitch::show(SeImage, s->getVolume() != 0, SeOnImage, SeOffImage);
}

void HomeSoundSwitchController::onAudioButtonPressed() {
    if (BGMAudioManagerScript* m = bgmaudio.get())
        SoundSwitch::show(AudioImage, SoundSwitch::toggle(*m), AudioOnImage, AudioOffImage);
    // Runs even when the player reference is empty.
    GlobalController::saveGameData();
}

void HomeSoundSwitchController::onSeButtonPressed() {
    if (SEAudioManagerScript* s = seaudio.get())
        SoundSwitch::show(SeImage, SoundSwitch::toggle(*s), SeOnImage, SeOffImage);
    GlobalController::saveGameData();
}
