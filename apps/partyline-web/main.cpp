// partyline in the browser: the same game on the page's main loop. The data folder lives in the
// browser's IndexedDB, the board is the partyline-server that served the page, and the page
// reads the game state through partyline_state_json() (the same JSON as --dump-state). The page
// can also replay a recording instead (partyline_replay): the native --input of it, as fast as
// the browser goes or in real time, ending in the same state.
#include "apps/partyline-web/WebBackend.h"
#include "content/Game.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Settings.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

extern "C" void partyline_web_link_helpers();

namespace {

constexpr const char* kDataDir = "/data";
// A replay starts from nothing the player has: a folder in memory, never copied to IndexedDB.
constexpr const char* kReplayDataDir = "/replay";

std::unique_ptr<eng::App> app;
// The state the game ended in, as --dump-state writes it at exit.
std::string finalState;

// How a replay is paced, and what it cost.
struct Replay {
    bool on = false;
    bool fast = false;    // frames back to back, nothing drawn, a slice of time per callback
    bool demo = false;    // the demo's recording
    bool over = false;    // it has reached its end
    double startedMs = 0; // real time, for the real-time pace
    int64_t played = 0;   // frames played
    double busyMs = 0;    // time spent starting the game and inside its frames
    double worstMs = 0;   // the longest single frame
};
Replay replay;

// A fast replay gives the page back this often, so it stays responsive and can be watched.
constexpr double kFastSliceMs = 40;
// At most this many frames a picture when a real-time replay falls behind (a hidden page).
constexpr int kMaxCatchUp = 4;

void ended() {
    emscripten_cancel_main_loop();
    finalState = content::dumpStateJson();
    const int64_t frames = app->frameIndex();
    content::shutdown();
    if (!replay.on) {
        app.reset();
        EM_ASM({
            if (Module.onGameEnded) Module.onGameEnded();
        });
        return;
    }
    // A replay's last picture stays on the page: its app (and window) lives on, stopped.
    replay.over = true;
    EM_ASM(
        {
            if (Module.onReplayEnded) Module.onReplayEnded($0, $1, $2);
        },
        double(frames), replay.busyMs, replay.worstMs);
}

/// One game frame, timed. False once the game has ended.
bool playOne() {
    const double t0 = emscripten_get_now();
    const bool more = app->frame();
    const double ms = emscripten_get_now() - t0;
    replay.busyMs += ms;
    replay.worstMs = std::max(replay.worstMs, ms);
    ++replay.played;
    if (!more) ended();
    return more;
}

void frame() {
    if (!app || replay.over) return;
    if (!replay.on) {
        if (!app->frame()) ended();
        return;
    }
    const double now = emscripten_get_now();
    if (replay.fast) {
        do {
            if (!playOne()) return;
        } while (emscripten_get_now() - now < kFastSliceMs);
    } else {
        // Real time: as many 1/60 s frames as are due since the start, whatever the screen's
        // rate.
        auto due = int64_t((now - replay.startedMs) * 60.0 / 1000.0) + 1 - replay.played;
        if (due > kMaxCatchUp) {
            replay.startedMs += double(due - kMaxCatchUp) * 1000.0 / 60.0;
            due = kMaxCatchUp;
        }
        for (; due > 0; --due)
            if (!playOne()) return;
    }
    EM_ASM(
        {
            if (Module.onReplayProgress) Module.onReplayProgress($0);
        },
        double(replay.played));
}

void fail(const std::string& message) {
    eng::Log::error("web: " + message);
    EM_ASM(
        {
            if (Module.onGameFailed) Module.onGameFailed(UTF8ToString($0));
        },
        message.c_str());
}

bool defineAndLoadSettings(const char* settingsJson) {
    content::defineSettings();
    // The page ships a subset of the CJK face holding every glyph the game's texts use.
    eng::Settings::set("font.regular", std::string("/fonts/regular.otf"));
    eng::Settings::set("font.bold", std::string("/fonts/bold.otf"));
    std::string error;
    // The folder the page came from may hold deployment settings (the service's application
    // key, another service address): the same JSON as a native settings file.
    if (settingsJson && *settingsJson && !eng::Settings::loadJson(settingsJson, &error)) {
        fail("settings.json: " + error);
        return false;
    }
    return true;
}

void run(eng::AppConfig cfg) {
    std::string error;
    app = std::make_unique<eng::App>(std::move(cfg));
    content::attach(*app);
    // A demo's recording that names no end stops at the end of its run, as natively.
    if (replay.on && replay.demo && !app->config().script->endFrame())
        app->setStopCondition([] { return content::autoplayRunFinished(); });
    const double t0 = emscripten_get_now();
    if (!app->start(&error)) {
        app.reset();
        return fail(error);
    }
    // Counted with the frames, as the native game's "wall time" counts its start.
    replay.busyMs = emscripten_get_now() - t0;
    EM_ASM({
        if (Module.onGameStarted) Module.onGameStarted();
    });
    replay.startedMs = emscripten_get_now();
    emscripten_set_main_loop(frame, 0, 0);
}

} // namespace

extern "C" {

/// The whole game state as JSON, for the page and its tests (read only); once the game has
/// ended, the state it ended in.
EMSCRIPTEN_KEEPALIVE const char* partyline_state_json() {
    static std::string state;
    state = app && !replay.over ? content::dumpStateJson() : finalState;
    return state.c_str();
}

/// Queues one input as an input script would give it, at the next frame: "tap NAME" taps a UI
/// object by name, "key NAME" presses a key. For the page's tests and tools.
EMSCRIPTEN_KEEPALIVE void partyline_input(const char* line) {
    if (!app || replay.over || !line) return;
    const std::string text = line;
    if (text.rfind("tap ", 0) == 0) {
        app->queueTap(text.substr(4));
    } else if (text.rfind("key ", 0) == 0) {
        if (auto key = eng::Input::keyFromName(text.substr(4))) app->queueKey(*key);
    }
}

/// Starts the game once the data folder has been read back from IndexedDB.
EMSCRIPTEN_KEEPALIVE void partyline_start(int seedLow, int seedHigh, const char* settingsJson) {
    if (!defineAndLoadSettings(settingsJson)) return;
    std::string error;
    content::BootOptions boot;
    boot.dataDir = kDataDir;
    boot.makeBackend = [] { return partyline::makeWebBackend(kDataDir); };
    if (!content::boot(boot, &error)) return fail(error);

    eng::AppConfig cfg;
    cfg.firstScene = content::defaultScene();
    cfg.seed = (uint64_t(uint32_t(seedHigh)) << 32) | uint32_t(seedLow);
    run(std::move(cfg));
}

/// Replays a recording as `partyline --headless --input` does, from a state of its own in
/// memory: the set-up, seed and end its header names, the board's answers in lockstep with the
/// frames. `fast`: frames back to back and nothing drawn; else drawn at 60 frames a second.
EMSCRIPTEN_KEEPALIVE void partyline_replay(const char* scriptText, int fast,
                                           const char* settingsJson) {
    if (!defineAndLoadSettings(settingsJson)) return;
    std::string error;
    auto script = eng::InputScript::parse(scriptText ? scriptText : "", &error);
    if (!script) return fail("the recording: " + error);
    bool autoplay = false;
    std::string scene;
    if (!content::applyRecordedSetup(*script, autoplay, scene, &error))
        return fail("the recording: " + error);

    std::error_code ec;
    std::filesystem::create_directories(kReplayDataDir, ec);
    content::BootOptions boot;
    boot.headless = true; // lockstep with the board, as a native replay
    boot.autoplay = autoplay;
    boot.dataDir = kReplayDataDir;
    boot.makeBackend = [] { return partyline::makeWebBackend(kReplayDataDir); };
    if (!content::boot(boot, &error)) return fail(error);

    replay.on = true;
    replay.fast = fast != 0;
    replay.demo = autoplay;
    eng::AppConfig cfg;
    cfg.headless = replay.fast;
    cfg.deterministic = true;
    cfg.firstScene = scene.empty() ? content::defaultScene() : scene;
    cfg.seed = script->seed().value_or(1);
    cfg.frames = content::headlessFrameCount(&*script, autoplay);
    cfg.script = std::move(script);
    run(std::move(cfg));
}

} // extern "C"

int main() {
    partyline_web_link_helpers();
    // Reading the data folder back from IndexedDB is asynchronous: boot.js starts the game
    // (partyline_start) once it is done. The runtime stays alive after main returns.
    EM_ASM({ Module.partylineBoot(UTF8ToString($0)); }, kDataDir);
    return 0;
}
