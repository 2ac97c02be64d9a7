#include "content/Game.h"

#include "content/Module.h"
#include "content/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/FileArea.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UiSystem.h"
#include "game/state/GlobalControllerJson.h"

#include <nlohmann/json.hpp>

namespace content {

void defineSettings() {}

bool boot(const BootOptions& options, std::string* error) {
    eng::FileArea::setDirectory(options.dataDir.empty() ? eng::FileArea::defaultDirectory()
                                                        : options.dataDir);
    std::string settingsPath = options.settingsPath;
    if (settingsPath.empty()) {
        std::string inData = eng::FileArea::path("settings.json");
        if (eng::FileArea::exists(inData)) settingsPath = inData;
    }
    if (!settingsPath.empty() && !eng::Settings::loadFile(settingsPath, error)) return false;
    registerLayers();
    registerAllModules();
    return true;
}

std::string defaultScene() {
    return "MainGame";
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
    return j.dump(2);
}

bool autoplayRunFinished() {
    return false;
}

std::string runSummary() {
    return {};
}

void shutdown() {}

} // namespace content
