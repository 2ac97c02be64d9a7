#include "content/Game.h"

#include "content/Module.h"
#include "content/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/ui/UiSystem.h"

#include <nlohmann/json.hpp>

namespace content {

void defineSettings() {}

bool boot(const BootOptions& /*options*/, std::string* /*error*/) {
    registerLayers();
    registerAllModules();
    return true;
}

std::string defaultScene() {
    return "MainGame";
}

std::string dumpStateJson() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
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
