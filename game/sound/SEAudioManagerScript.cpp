/*
 * Plays a scene's sound effects on one audio source, found in awake() and reached through
 * source(), which logs a missing one only once. The volume is kept in GlobalController, read by
 * awake() and written by setVolome().
 */
#include "game/sound/SEAudioManagerScript.h"

#include "engine/core/Log.h"
#include "game/state/GlobalController.h"

void SEAudioManagerScript::awake() {
    audiosource = gameObject().getComponent<eng::AudioSource>();
    setVolome(GlobalController::sevolume);
}

eng::AudioSource* SEAudioManagerScript::source() {
    eng::AudioSource* s = audiosource.get();
    if (!s && !reportedMissing_) {
        eng::Log::error("SEAudioManagerScript: '" + gameObject().name() +
                        "' has no audio source; effects stay silent");
        reportedMissing_ = true;
    }
    return s;
}

void SEAudioManagerScript::playSE(const eng::AudioClip* clip) {
    // A one-shot leaves the source's own clip alone, so effects can overlap.
    if (eng::AudioSource* s = source()) s->playOneShot(clip);
}

void SEAudioManagerScript::stopSE() {
    if (eng::AudioSource* s = source()) s->stop();
}

void SEAudioManagerScript::setVolome(float volume) {
    // Kept in the game state even when no source can take it.
    GlobalController::sevolume = volume;
    if (eng::AudioSource* s = source()) s->setVolume(volume);
}

float SEAudioManagerScript::getVolume() {
    eng::AudioSource* s = source();
    return s ? s->volume() : 0.0f;
}
