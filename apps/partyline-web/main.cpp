// partyline in the browser: the same game on the page's main loop. The data folder lives in the
// browser's IndexedDB, the board is the partyline-server that served the page, and the page
// reads the game state through partyline_state_json() (the same JSON as --dump-state).
#include "apps/partyline-web/WebBackend.h"
#include "content/Game.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/platform/Settings.h"

#include <emscripten.h>

#include <chrono>
#include <memory>
#include <string>

extern "C" void partyline_web_link_helpers();

namespace {

constexpr const char* kDataDir = "/data";

std::unique_ptr<eng::App> app;

void frame() {
    if (app && !app->frame()) {
        emscripten_cancel_main_loop();
        content::shutdown();
        app.reset();
        EM_ASM({
            if (Module.onGameEnded) Module.onGameEnded();
        });
    }
}

void fail(const std::string& message) {
    eng::Log::error("web: " + message);
    EM_ASM(
        {
            if (Module.onGameFailed) Module.onGameFailed(UTF8ToString($0));
        },
        message.c_str());
}

} // namespace

extern "C" {

/// The whole game state as JSON, for the page and its tests (read only).
EMSCRIPTEN_KEEPALIVE const char* partyline_state_json() {
    static std::string state;
    state = content::dumpStateJson();
    return state.c_str();
}

/// Queues one input as an input script would give it, at the next frame: "tap NAME" taps a UI
/// object by name, "key NAME" presses a key. For the page's tests and tools.
EMSCRIPTEN_KEEPALIVE void partyline_input(const char* line) {
    if (!app || !line) return;
    const std::string text = line;
    if (text.rfind("tap ", 0) == 0) {
        app->queueTap(text.substr(4));
    } else if (text.rfind("key ", 0) == 0) {
        if (auto key = eng::Input::keyFromName(text.substr(4))) app->queueKey(*key);
    }
}

/// Starts the game once the data folder has been read back from IndexedDB.
EMSCRIPTEN_KEEPALIVE void partyline_start(int seedLow, int seedHigh, const char* settingsJson) {
    content::defineSettings();
    // The page ships a subset of the CJK face holding every glyph the game's texts use.
    eng::Settings::set("font.regular", std::string("/fonts/regular.otf"));
    eng::Settings::set("font.bold", std::string("/fonts/bold.otf"));

    std::string error;
    // The folder the page came from may hold deployment settings (the service's application
    // key, another service address): the same JSON as a native settings file.
    if (settingsJson && *settingsJson && !eng::Settings::loadJson(settingsJson, &error))
        return fail("settings.json: " + error);

    content::BootOptions boot;
    boot.dataDir = kDataDir;
    boot.makeBackend = [] { return partyline::makeWebBackend(kDataDir); };
    if (!content::boot(boot, &error)) return fail(error);

    eng::AppConfig cfg;
    cfg.firstScene = content::defaultScene();
    cfg.seed = (uint64_t(uint32_t(seedHigh)) << 32) | uint32_t(seedLow);
    app = std::make_unique<eng::App>(cfg);
    content::attach(*app);
    if (!app->start(&error)) {
        app.reset();
        return fail(error);
    }
    EM_ASM({
        if (Module.onGameStarted) Module.onGameStarted();
    });
    emscripten_set_main_loop(frame, 0, 0);
}

} // extern "C"

int main() {
    partyline_web_link_helpers();
    // Reading the data folder back from IndexedDB is asynchronous: boot.js starts the game
    // (partyline_start) once it is done. The runtime stays alive after main returns.
    EM_ASM({ Module.partylineBoot(UTF8ToString($0)); }, kDataDir);
    return 0;
}
