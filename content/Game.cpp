#include "content/Game.h"

#include "content/Module.h"
#include "content/Registry.h"
#include "content/autoplay/Autopilot.h"
#include "content/online/OnlineSetup.h"
#include "content/scenes/CharacterSelect.h"
#include "content/scenes/MainGame.h"
#include "content/sound/SoundBank.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/FileArea.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/online/OnlineServices.h"
#include "game/party/PartyController.h"
#include "game/run/RunCapsuleRecorder.h"
#include "game/state/GlobalController.h"
#include "game/state/GlobalControllerJson.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace content {

namespace {
constexpr const char* kPasswordPlaceholder = "input.passwordPlaceholder";
// The pilot's run ends at the result screen; this only guards against a run that never ends
// (30 minutes of game time).
constexpr int64_t kAutoplayFrameCap = 60 * 60 * 30;
} // namespace

bool applyRecordedSetup(const eng::InputScript& script, bool& autoplay, std::string& scene,
                        std::string* error) {
    if (auto build = script.header("build"); build && *build != eng::simulationVersion()) {
        *error = "recorded by another build of the game (simulation " + *build + "; this is " +
                 eng::simulationVersion() +
                 "): it would not play the same here. Replay it with the build that recorded it.";
        return false;
    }
    if (auto setup = script.header("setup")) {
        if (*setup == "demo") {
            autoplay = true;
        } else if (*setup != "player") {
            *error = "unknown set-up '" + *setup + "' (demo or player)";
            return false;
        } else if (autoplay) {
            *error = "a player's recording: --autoplay would replay it on the demo's set-up";
            return false;
        }
    }
    if (auto recorded = script.header("scene"); recorded && scene.empty()) scene = *recorded;
    return true;
}

int64_t headlessFrameCount(const eng::InputScript* script, bool piloted) {
    if (script && script->endFrame()) return *script->endFrame();
    if (piloted) return kAutoplayFrameCap;
    return script ? script->lastFrame() + 1 : 1;
}

void defineSettings() {
    eng::RenderSystem::defineSettings();
    defineMainGameSettings();
    autoplay::defineSettings();
    defineHomeSettings();
    online::defineSettings();
    eng::Settings::define(kPasswordPlaceholder, std::string(eng::UiSystem::passwordPlaceholder()),
                          "Replays: what is typed where a recording masked a password field's "
                          "text");
}

namespace {

// A demo that is not asked to save plays in a folder of its own, made for the run and removed at
// exit: the result screen's save, the board and the preferences then never reach the player's.
std::string& scratchFolder() {
    static std::string dir;
    return dir;
}

bool makeScratchFolder(std::string* error) {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec) base = "/tmp";
    std::string dir = eng::FileArea::join(base, "partyline-demo-XXXXXX");
    if (!::mkdtemp(dir.data())) {
        if (error) *error = "cannot make a folder for the demo in '" + base + "'";
        return false;
    }
    scratchFolder() = dir;
    return true;
}

void removeScratchFolder() {
    if (scratchFolder().empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(scratchFolder(), ec);
    scratchFolder().clear();
}

} // namespace

bool boot(const BootOptions& options, std::string* error) {
    std::string dataDir = options.dataDir;
    // A saved demo keeps its runs apart from the player's progress unless told where to go.
    if (dataDir.empty())
        dataDir = options.autoplay
                      ? eng::FileArea::join(eng::FileArea::defaultDirectory(), "autoplay")
                      : eng::FileArea::defaultDirectory();
    eng::FileArea::setDirectory(dataDir);
    std::string settingsPath = options.settingsPath;
    if (settingsPath.empty()) {
        std::string inData = eng::FileArea::path("settings.json");
        if (eng::FileArea::exists(inData)) settingsPath = inData;
    }
    if (!settingsPath.empty() && !eng::Settings::loadFile(settingsPath, error)) return false;
    if (options.autoplay && !options.saveDemo) {
        if (!makeScratchFolder(error)) return false;
        eng::FileArea::setDirectory(scratchFolder());
        eng::Log::info("Demo: it plays on a state of its own and writes nothing into '" + dataDir +
                       "' (--save-demo lets it save)");
    } else {
        eng::FileArea::removeStaleTemporaries();
    }
    // Every way in (the home screen, a run, the result screen, the demo) reads the progress
    // before anything can save it, and saves it in the one format.
    GlobalController::startUp();
    eng::UiSystem::setPasswordPlaceholder(eng::Settings::getString(kPasswordPlaceholder));
    registerLayers();
    registerAllModules();
    if (options.makeBackend) OnlineServices::setBackend(options.makeBackend());
    // Headless runs are deterministic: the board's answers arrive on frames fixed by the inputs.
    if (options.headless)
        if (auto* b = OnlineServices::backend()) b->setLockstep(true);
    online::startAds();
    autoplay::setMode(options.autoplay    ? autoplay::Mode::Demo
                      : options.autopilot ? autoplay::Mode::Player
                                          : autoplay::Mode::Off);
    if (options.autoplay) autoplay::prepareRun();
    return true;
}

void attach(eng::App& app) {
    // Backend answers and ad events arrive here, on the frame loop, before the frame's updates.
    app.addPoller([] { OnlineServices::poll(eng::Time::unscaledDeltaTime()); });
    // Every run keeps its capsule, for the board to check the score it sends.
    RunCapsuleRecorder::attach(app);
    RunCapsuleRecorder::setDemo(autoplay::demo());
}

std::string defaultScene() {
    // The demo goes straight into a run; the game (a player's piloted run too) opens on the home
    // screen.
    return autoplay::demo() ? "MainGame" : "CharacterSelect";
}

std::string dumpStateJson() {
    auto j = nlohmann::ordered_json::parse(GlobalControllerJson::dump());
    eng::Scene* active = eng::SceneManager::activeScene();
    j["scene"] = active ? active->name() : "";
    auto scenes = nlohmann::ordered_json::array();
    for (auto& s : eng::SceneManager::openScenes())
        scenes.push_back(s->name());
    j["scenes"] = scenes;
    j["frame"] = eng::App::current() ? eng::App::current()->frameIndex() : 0;
    j["timescale"] = eng::Time::timeScale();
    auto ui = nlohmann::ordered_json::array();
    for (auto& e : eng::UiSystem::dump()) {
        nlohmann::ordered_json u;
        u["name"] = e.name;
        if (e.text) u["text"] = *e.text;
        if (e.interactable) u["interactable"] = *e.interactable;
        ui.push_back(u);
    }
    j["ui"] = ui;
    // What the player would have heard: every play, stop and volume change of the run.
    auto sounds = nlohmann::ordered_json::array();
    for (const auto& e : eng::Audio::played()) {
        nlohmann::ordered_json a;
        a["frame"] = e.frame;
        a["source"] = e.source;
        switch (e.type) {
        case eng::AudioEvent::Type::Play:
            a["event"] = "play";
            a["clip"] = e.clip;
            a["kind"] = e.kind == eng::PlayKind::Loop   ? "loop"
                        : e.kind == eng::PlayKind::Once ? "once"
                                                        : "oneshot";
            a["volume"] = e.volume;
            break;
        case eng::AudioEvent::Type::Stop:
            a["event"] = "stop";
            break;
        case eng::AudioEvent::Type::Volume:
            a["event"] = "volume";
            a["volume"] = e.volume;
            break;
        }
        sounds.push_back(a);
    }
    j["sounds"] = sounds;
    // The run scene's party, slot by slot (oldest member first, the leader last).
    auto party = nlohmann::ordered_json::array();
    if (active && active->name() == "MainGame") {
        eng::GameObject* obj = active->find(object::PartyController);
        auto* pc = obj ? obj->getComponent<PartyController>() : nullptr;
        if (pc)
            for (int i = 0;
                 i < pc->nowplayercnt && size_t(i) < GlobalController::partymemberid.size(); ++i)
                party.push_back(GlobalController::partymemberid[size_t(i)]);
    }
    j["party"] = party;
    return j.dump(2);
}

bool autoplayRunFinished() {
    return autoplay::runFinished();
}

std::string runSummary() {
    return autoplay::summary();
}

void shutdown() {
    online::stopServices();
    sound::SoundBank::get().stopWarmUp();
    removeScratchFolder();
}

} // namespace content
