// The verifier plays headless: it opens no sound device and writes no pictures. These take the
// place of the engine's two entry points into SDL_mixer and SDL_image (the sound device, the PNG
// writer), so that with --as-needed the program loads neither library nor the dozens they bring
// (decoders, synthesizers, sound servers, image codecs): a verification starts that much sooner.
// Nothing of a run depends on them; a headless game never opens the device or writes a picture
// unless asked for a screenshot. Should the engine reach the originals by another name, linking
// fails on the duplicate definitions instead of mixing the two.
#include "engine/audio/MasterBus.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/render/Bitmap.h"

namespace eng {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* error) {
    if (error) *error = "the verifier plays without sound";
    return nullptr;
}

SdlAudioBackend::~SdlAudioBackend() = default;
VoiceId SdlAudioBackend::play(const AudioClip&, PlayKind, float) {
    return 0;
}
void SdlAudioBackend::stop(VoiceId) {}
void SdlAudioBackend::setVolume(VoiceId, float) {}
bool SdlAudioBackend::isPlaying(VoiceId) const {
    return false;
}
void SdlAudioBackend::forgetClip(const AudioClip&) {}
void SdlAudioBackend::stopAll() {}
size_t SdlAudioBackend::soundingVoices() const {
    return 0;
}
void SdlAudioBackend::pauseOutput(bool) {}

bool Bitmap::savePng(const std::string&) const {
    return false;
}

} // namespace eng
