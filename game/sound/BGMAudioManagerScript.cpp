/*
 * Plays a scene's music on the audio source that awake() looks up. Playing, stopping and volume
 * calls go through source(), so a missing source costs one logged error and silence. The volume
 * itself is kept in GlobalController: awake() takes it from there and setVolome() writes it back.
 */
#include "game/sound/BGMAudioManagerScript.h"

#include "engine/core/Log.h"
#include "game/state/GlobalController.h"

void BGMAudioManagerScript::awake() {
    audiosource = gameObject().getComponent<eng::AudioSource>();
    setVolome(GlobalController::bgmvolume);
}

eng::AudioSource* BGMAudioManagerScript::source() {
    eng::AudioSource* s = audiosource.get();
    if (!s && !reportedMissing_) {
        eng::Log::error("BGMAudioManagerScript: '" + gameObject().name() +
                        "' has no audio source; the music stays silent");
        reportedMissing_ = true;
    }
    return s;
}

void BGMAudioManagerScript::playBGM(const eng::AudioClip* clip) {
    eng::AudioSource* s = source();
    if (!s) return;
    s->stop();
    s->setClip(clip);
    s->setLoop(true);
    s->play();
}

void BGMAudioManagerScript::stopBGM() {
    if (eng::AudioSource* s = source()) s->stop();
}

void BGMAudioManagerScript::setVolome(float volume) {
    // Stored before the source is looked up, so the setting is kept even when there is no source
    // to apply it to.
    GlobalController::bgmvolume = volume;
    if (eng::AudioSource* s = source()) s->setVolume(volume);
}

float BGMAudioManagerScript::getVolume() {
    eng::AudioSource* s = source();
    // Without a source the answer is 0, which SoundSwitch::toggle() takes as off.
    return s ? s->volume() : 0.0f;
}
