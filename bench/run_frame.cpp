// The run scene's frame, headless: the autopilot's run (simulated frames per second of wall
// time), the cost of one frame (game + engine, no render) of that same run replayed from its
// recording against the cost of Box2D's own step of the very same world in the same frames, and
// start-up to the first frame, drawn or not (the process's first start-up generates the content:
// first_ms; the later iterations find it made).
//
//   bench_run_frame                         all of it
//   bench_run_frame --benchmark_filter=Frame
//
// Counters: fps (frames per wall second), frame_us (one whole frame), box2d_step_us (one
// b2World::Step of the run's world, from Box2D's own profile), steps_per_frame (50 Hz physics
// under 60 Hz frames), frame_per_step (frame_us / box2d_step_us: the target is at most 2),
// engine_us (frame_us minus the Box2D part of it).
#include "apps/partyline/BackendChoice.h"
#include "content/Game.h"
#include "content/autoplay/Autopilot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/InputScript.h"
#include "engine/render/RenderSystem.h"
#include "game/state/GlobalController.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A run that clears several maps (five with the shipped content at the time of writing).
constexpr uint64_t kSeed = 2;
constexpr int64_t kFrameCap = 60 * 60 * 10;

std::string tempDir() {
    static std::string dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "partyline-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return dir;
}

void bootOnce() {
    static bool booted = [] {
        eng::Log::setEchoEnabled(false);
        content::defineSettings();
        content::BootOptions o;
        o.headless = true;
        o.autoplay = true;
        o.dataDir = tempDir();
        o.makeBackend = partyline::chooseBackend;
        std::string error;
        if (!content::boot(o, &error)) {
            std::fprintf(stderr, "boot failed: %s\n", error.c_str());
            std::abort();
        }
        return true;
    }();
    (void)booted;
}

/// A fresh process's state for the next run: no scenes, the record at its start values, the run
/// set up as the autopilot does.
void freshRun() {
    bootOnce();
    eng::Runtime::reset();
    eng::Time::reset();
    eng::Time::setTimeScale(1);
    GlobalController::restoreStartValues();
    content::autoplay::prepareRun();
}

std::string recordingPath() {
    return (std::filesystem::path(tempDir()) / "autoplay.rec").string();
}

/// One whole autopilot run, recorded. Returns its frames.
int64_t playAutopilotRun(double* wallSeconds) {
    bootOnce();
    freshRun();
    eng::AppConfig cfg;
    cfg.headless = cfg.deterministic = true;
    cfg.firstScene = "MainGame";
    cfg.seed = kSeed;
    cfg.frames = kFrameCap;
    cfg.recordPath = recordingPath();
    eng::App app(cfg);
    std::string error;
    if (!app.start(&error)) std::abort();
    app.setStopCondition([] { return content::autoplayRunFinished(); });
    auto t0 = Clock::now();
    while (app.frame()) {
    }
    *wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return app.frameIndex();
}

/// Boot (first time only), the run scene's creation and its first frame; with `draw`, that
/// frame also drawn offscreen (the art's meshes and the text are made at the first draw).
void startupToFirstFrame(benchmark::State& state, bool draw) {
    bool first = true;
    for (auto _ : state) {
        auto t0 = Clock::now();
        freshRun(); // boots the game the first time: settings, layers, every content module
        eng::AppConfig cfg;
        cfg.headless = cfg.deterministic = true;
        cfg.firstScene = "MainGame";
        cfg.seed = kSeed;
        eng::App app(cfg);
        std::string error;
        if (!app.start(&error)) std::abort();
        app.frame();
        if (draw) benchmark::DoNotOptimize(eng::RenderSystem::capture(1280, 720, 1));
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        if (first) state.counters["first_ms"] = s * 1000;
        first = false;
    }
}

// Run first: their first iterations are the process's first start-up.
void BM_StartupToFirstDrawnFrame(benchmark::State& state) {
    startupToFirstFrame(state, true);
}
BENCHMARK(BM_StartupToFirstDrawnFrame)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

void BM_StartupToFirstFrame(benchmark::State& state) {
    startupToFirstFrame(state, false);
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_AutopilotRun(benchmark::State& state) {
    int64_t frames = 0;
    double wall = 0;
    for (auto _ : state) {
        double w = 0;
        frames += playAutopilotRun(&w);
        wall += w;
        state.SetIterationTime(w);
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["fps"] = double(frames) / wall;
}
BENCHMARK(BM_AutopilotRun)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
    double unused = 0;
    if (!std::filesystem::exists(recordingPath())) playAutopilotRun(&unused);
    std::string error;
    auto script = eng::InputScript::load(recordingPath(), &error);
    if (!script) std::abort();

    double frameSeconds = 0, box2dSeconds = 0;
    int64_t frames = 0, steps = 0;
    for (auto _ : state) {
        // One replay of the recorded run: the autopilot leaves a scripted run to its script.
        freshRun();
        eng::AppConfig cfg;
        cfg.headless = cfg.deterministic = true;
        cfg.firstScene = "MainGame";
        cfg.seed = kSeed;
        cfg.script = script;
        cfg.frames = script->lastFrame() + 1;
        eng::App app(cfg);
        if (!app.start(&error)) std::abort();
        double iteration = 0;
        for (;;) {
            eng::Scene* scene = eng::SceneManager::activeScene();
            uint64_t before = scene ? scene->physics().stepCount() : 0;
            auto t0 = Clock::now();
            bool more = app.frame();
            double dt = std::chrono::duration<double>(Clock::now() - t0).count();
            iteration += dt;
            ++frames;
            // Box2D times its own step; a frame that loads a scene measures the new world.
            eng::Scene* after = eng::SceneManager::activeScene();
            if (after && after == scene && after->physics().stepCount() > before) {
                uint64_t n = after->physics().stepCount() - before;
                steps += int64_t(n);
                box2dSeconds += double(n) * after->physics().native()->GetProfile().step * 1e-3;
            }
            frameSeconds += dt;
            if (!more) break;
        }
        state.SetIterationTime(iteration);
    }
    double frameUs = frameSeconds / double(frames) * 1e6;
    double stepUs = steps ? box2dSeconds / double(steps) * 1e6 : 0;
    double perFrame = double(steps) / double(frames);
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["fps"] = double(frames) / frameSeconds;
    state.counters["frame_us"] = frameUs;
    state.counters["box2d_step_us"] = stepUs;
    state.counters["steps_per_frame"] = perFrame;
    state.counters["frame_per_step"] = stepUs > 0 ? frameUs / stepUs : 0;
    state.counters["engine_us"] = frameUs - stepUs * perFrame;
}
BENCHMARK(BM_Frame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
