/*
 * Keeps one process-wide audio state: the current backend, the hold flag, the event record and the
 * voice id counter. A backend is in place at every moment, because closing swaps in the null one,
 * so callers use it without a check. Changing the output goes through closing first, which stops
 * the old backend's voices before it is destroyed. The record and the id counter outlive such
 * changes.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr size_t kRecordLimit = 100000;

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    bool deviceOpen = false;
    bool outputPaused = false;
    std::vector<AudioEvent> record;
    // Starts at 1 because 0 means "no voice".
    VoiceId nextVoice = 1;
};

AudioState& state() {
    // Never freed: clips owned by static banks are destroyed at exit and still report here.
    static AudioState* s = new AudioState;
    return *s;
}

} // namespace

void Audio::open(AudioOutput output) {
    auto& s = state();
    if (output == AudioOutput::Device && s.deviceOpen) return;
    close();
    // Closing has already put the null backend in place, so nothing is left to open.
    if (output == AudioOutput::Null) return;
    std::string error;
    auto device = SdlAudioBackend::open(&error);
    if (!device) {
        Log::warning("audio: no sound device (" + error + "); the game carries on without sound");
        return;
    }
    s.backend = std::move(device);
    s.deviceOpen = true;
    // A hold requested earlier, perhaps under another backend, is passed on to the new device.
    if (s.outputPaused) s.backend->pauseOutput(true);
    Log::info("audio: sound device open");
}

void Audio::close() {
    auto& s = state();
    s.backend->stopAll();
    s.backend = std::make_unique<NullAudioBackend>();
    s.deviceOpen = false;
}

const char* Audio::backendName() {
    return state().backend->name();
}

bool Audio::silent() {
    return state().backend->silent();
}

const std::vector<AudioEvent>& Audio::played() {
    return state().record;
}

void Audio::clearPlayed() {
    state().record.clear();
}

std::vector<AudioEvent> Audio::playsOf(const std::string& clip) {
    std::vector<AudioEvent> out;
    for (const auto& e : state().record)
        if (e.type == AudioEvent::Type::Play && e.clip == clip) out.push_back(e);
    return out;
}

void Audio::pauseOutput(bool paused) {
    auto& s = state();
    // Repeated requests stop here, so the backend and the log see only real changes.
    if (s.outputPaused == paused) return;
    s.outputPaused = paused;
    s.backend->pauseOutput(paused);
    Log::info(paused ? "audio: held while the game cannot be seen" : "audio: playing again");
}

bool Audio::outputPaused() {
    return state().outputPaused;
}

size_t Audio::soundingVoices() {
    return state().backend->soundingVoices();
}

AudioBackend& Audio::backend() {
    return *state().backend;
}

void Audio::record(AudioEvent event) {
    auto& r = state().record;
    // At 100000 entries the oldest 50000 go at once, leaving 50001 after the push. Dropping half
    // spares shifting the whole vector on every later event.
    if (r.size() >= kRecordLimit) r.erase(r.begin(), r.begin() + kRecordLimit / 2);
    r.push_back(std::move(event));
}

VoiceId Audio::nextVoiceId() {
    return state().nextVoice++;
}

void Audio::clipDestroyed(const AudioClip& clip) {
    state().backend->forgetClip(clip);
}

void Audio::install(std::unique_ptr<AudioBackend> backend) {
    // Closing also clears the device flag, so a later request for the device is not mistaken for
    // one already open. A null `backend` leaves the null one in use.
    close();
    if (backend) state().backend = std::move(backend);
}

void Audio::reset() {
    close();
    clearPlayed();
    state().outputPaused = false;
}

} // namespace eng
