// partyline: the game. Flags only; the game itself lives in content/ and game/.
#include "BackendChoice.h"
#include "Options.h"
#include "content/Game.h"
#include "content/ui/WindowIcon.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/Events.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "game/run/RunCapsuleRecorder.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

// Code 2 stands for a bad command line or a failed set-up; main passes 1 when the app itself does
// not start.
int fail(const std::string& message, int code = 2) {
    std::fprintf(stderr, "partyline: %s\n", message.c_str());
    return code;
}

// Ends the text with one newline in either case. Standard output is flushed by endl before its
// state is tested, and binary mode keeps line ends in a file as they are.
bool writeText(const std::string& path, const std::string& text) {
    if (path == "-") {
        std::cout << text << std::endl;
        return bool(std::cout);
    }
    std::ofstream f(path, std::ios::trunc | std::ios::binary);
    f << text << '\n';
    return bool(f);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = parseOptions(args, &error);
    if (!options) return fail(error);
    if (options->help) {
        std::cout << usageText();
        return 0;
    }

    if (!options->logPath.empty() && !eng::Log::openFile(options->logPath))
        return fail("cannot write the log to '" + options->logPath + "'");

    // The definitions must exist before the listing below can walk them. The listing prints each
    // default value, not what a --settings file would put in its place.
    content::defineSettings();
    if (options->listSettings) {
        for (const auto& d : eng::Settings::definitions())
            std::cout << d.key << " = " << eng::Settings::format(d.defaultValue) << "\n    "
                      << d.description << "\n";
        return 0;
    }
    std::optional<eng::InputScript> script;
    if (!options->inputPath.empty()) {
        script = eng::InputScript::load(options->inputPath, &error);
        if (!script) return fail(options->inputPath + ": " + error);
        // A recording brings its own set-up, so this has to come before autoplay and scene are
        // copied into boot and cfg below.
        if (!content::applyRecordedSetup(*script, options->autoplay, options->scene, &error))
            return fail(options->inputPath + ": " + error);
    }

    content::BootOptions boot;
    boot.headless = options->headless;
    boot.autoplay = options->autoplay;
    boot.autopilot = options->autopilot;
    boot.saveDemo = options->saveDemo;
    boot.dataDir = options->dataDir;
    boot.settingsPath = options->settingsPath;
    // The function itself is handed over, not a finished client, because it may run only once the
    // settings are read and the data folder is set.
    boot.makeBackend = partyline::chooseBackend;

    if (!content::boot(boot, &error)) return fail(error);

    eng::AppConfig cfg;
    cfg.headless = options->headless;
    cfg.deterministic = options->headless;
    cfg.firstScene = options->scene.empty() ? content::defaultScene() : options->scene;
    cfg.recordPath = options->recordPath;
    // Built after cfg.firstScene is settled, so a recording names its scene even when the default
    // was used.
    cfg.recordHeader = {{"build", eng::simulationVersion()},
                        {"setup", options->autoplay ? "demo" : "player"},
                        {"scene", cfg.firstScene}};
    cfg.windowWidth = options->width;
    cfg.windowHeight = options->height;
    // A size asked for on the command line is for this run only.
    cfg.rememberWindow = !options->headless && !options->windowGiven;
    cfg.windowIcon = [] { return content::windowIcon(); };
    // The first source that exists wins: with "--seed 7" and a recording made with seed 42, the
    // run uses 7. Without either, headless runs repeat with seed 1, while windowed ones differ
    // from start to start.
    if (options->seed)
        cfg.seed = *options->seed;
    else if (script && script->seed())
        cfg.seed = *script->seed();
    else if (options->headless)
        cfg.seed = 1;
    else
        cfg.seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    cfg.frames = options->frames;
    // Only a count that was not given is filled in, so "--frames 0" stays 0. This reads the script
    // and must therefore come before the move below; after that, use cfg.script.
    if (cfg.frames < 0 && options->headless) {
        cfg.frames = content::headlessFrameCount(script ? &*script : nullptr,
                                                 options->autoplay || options->autopilot);
    }
    cfg.script = std::move(script);

    // Ctrl+C or a session ending stops the game the way closing its window does: the frame
    // loop ends and the shutdown below runs, so the save file stays whole.
    eng::Events::catchQuitSignals();
    eng::App app(cfg);
    content::attach(app);
    // A replay stops where its recording did; the pilot's run (demo or player's) at its end.
    const bool piloted = options->autoplay || options->autopilot;
    // Tests options->frames, not cfg.frames, since the latter may by now hold the headless count
    // filled in above. An explicit --frames or a recorded end frame takes the place of this
    // condition.
    if (piloted && options->frames < 0 && !(cfg.script && cfg.script->endFrame()))
        app.setStopCondition([] { return content::autoplayRunFinished(); });

    auto wallStart = std::chrono::steady_clock::now();
    // boot has already succeeded here, so a failed start must still go through content::shutdown
    // before leaving.
    if (!app.start(&error)) {
        content::shutdown();
        return fail(error, 1);
    }
    // The first-frame note comes before the exit test, so a run of a single frame reports it as
    // well.
    for (bool first = true;; first = false) {
        const bool more = app.frame();
        if (first && options->reportFirstFrame) {
            std::fputs("first frame\n", stderr);
            std::fflush(stderr);
        }
        if (!more) break;
    }
    // Covers the start and all frames, but not the output files written below.
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    // From here on a failed output is reported and sets the exit code to 1, but does not return:
    // the other outputs are still tried and the shutdown still runs.
    int code = 0;
    if (!options->screenshotPath.empty() &&
        !eng::RenderSystem::saveScreenshot(options->screenshotPath)) {
        std::fprintf(stderr, "partyline: could not write the screenshot '%s'\n",
                     options->screenshotPath.c_str());
        code = 1;
    }
    if (!options->capsulePath.empty()) {
        // Null when no run has ended. The file is opened either way, so that case leaves it empty
        // and counts as a failure.
        const std::vector<uint8_t>* capsule = RunCapsuleRecorder::lastCapsule();
        std::ofstream f(options->capsulePath, std::ios::trunc | std::ios::binary);
        if (capsule)
            f.write(reinterpret_cast<const char*>(capsule->data()),
                    std::streamsize(capsule->size()));
        if (!capsule || !f) {
            std::fprintf(stderr, "partyline: %s '%s'\n",
                         capsule ? "could not write the capsule to"
                                 : "no run ended, no capsule for",
                         options->capsulePath.c_str());
            code = 1;
        }
    }
    if (!options->dumpStatePath.empty() &&
        !writeText(options->dumpStatePath, content::dumpStateJson())) {
        std::fprintf(stderr, "partyline: could not write the state to '%s'\n",
                     options->dumpStatePath.c_str());
        code = 1;
    }
    // Goes to standard error, so that "--dump-state -" leaves only the JSON on standard output.
    if (piloted && options->headless) {
        char tail[96];
        std::snprintf(tail, sizeof tail, "frames: %lld\nwall time: %.2f s\n",
                      static_cast<long long>(app.frameIndex()), wall);
        std::fprintf(stderr, "%s%s", content::runSummary().c_str(), tail);
    }
    // The log is closed last, so that it is still open for anything logged during the shutdown.
    content::shutdown();
    eng::Log::closeFile();
    return code;
}
