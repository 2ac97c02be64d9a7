// The run scene's frame, headless, in three measures taken side by side in one process:
//
//  - AutopilotRun: the autopilot's whole run of one seed, its thinking included; game time per
//    wall second ("speed", 1.0 = real time).
//  - Replay: that same run replayed from its recording (the autopilot leaves a scripted run
//    alone), every iteration the same run from the same fresh state, checked against the
//    recording's end state. Counters: speed (game time per wall second), frame_us (one whole
//    frame: game + engine, no drawing), box2d_step_us (one b2World::Step of the run's world, timed
//    around the call by the world itself), steps_per_frame (50 Hz physics under 60 Hz frames) and frame_per_step:
//    wall time of the frames per unit of physics time over Box2D's step time for the same
//    physics time (how much the game and the engine add around the physics; the goal is 1.3).
//  - StartupToFirstFrame: an in-process scene load and first frame (the real start-up, from the
//    process's start to the first presented frame, is bench_startup's).
//
//   bench_run_frame                          all of it, 3 repetitions, min / median / max
//   bench_run_frame --benchmark_filter=Replay
#include "BenchSupport.h"
#include "apps/partyline/BackendChoice.h"
#include "content/Game.h"
#include "content/autoplay/Autopilot.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/render/RenderSystem.h"
#include "game/state/GlobalController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A run that clears several maps with the shipped content.
constexpr uint64_t kSeed = 2;
constexpr int64_t kFrameCap = 60 * 60 * 10;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kStepSeconds = 0.02;

/// The benchmark's data folder, removed when the process ends.
const std::string& tempDir() {
    static bench::TempDir dir;
    return dir.path;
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

/// A fresh process's state for the next run: no scenes, no key held from the last run, nothing
/// heard yet, the record at its start values, the run set up as the autopilot does.
void freshRun() {
    bootOnce();
    eng::Runtime::reset();
    eng::Input::reset();
    eng::Audio::reset();
    eng::Time::reset();
    eng::Time::setTimeScale(1);
    GlobalController::restoreStartValues();
    content::autoplay::prepareRun();
}

eng::AppConfig runConfig() {
    eng::AppConfig cfg;
    cfg.headless = cfg.deterministic = true;
    cfg.firstScene = "MainGame";
    cfg.seed = kSeed;
    return cfg;
}

/// The autopilot's recorded run: its input script and the state it ended in.
struct Recording {
    std::string path;
    std::optional<eng::InputScript> script;
    std::string endState;
    int64_t frames = 0;
};

/// One whole autopilot run, recorded when `recordTo` is set. Returns its frames.
int64_t playAutopilotRun(double* wallSeconds, const std::string& recordTo, std::string* endState) {
    freshRun();
    eng::AppConfig cfg = runConfig();
    cfg.frames = kFrameCap;
    cfg.recordPath = recordTo;
    eng::App app(cfg);
    std::string error;
    if (!app.start(&error)) std::abort();
    app.setStopCondition([] { return content::autoplayRunFinished(); });
    auto t0 = Clock::now();
    while (app.frame()) {
    }
    *wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    if (endState) *endState = content::dumpStateJson();
    return app.frameIndex();
}

const Recording& recording() {
    static Recording r = [] {
        Recording out;
        out.path = (std::filesystem::path(tempDir()) / "autoplay.rec").string();
        double wall = 0;
        out.frames = playAutopilotRun(&wall, out.path, &out.endState);
        std::string error;
        out.script = eng::InputScript::load(out.path, &error);
        if (!out.script) {
            std::fprintf(stderr, "recording unreadable: %s\n", error.c_str());
            std::abort();
        }
        return out;
    }();
    return r;
}

void BM_AutopilotRun(benchmark::State& state) {
    const Recording& rec = recording();
    int64_t frames = 0;
    double wall = 0;
    for (auto _ : state) {
        double w = 0;
        std::string end;
        const int64_t n = playAutopilotRun(&w, "", &end);
        if (n != rec.frames || end != rec.endState) {
            state.SkipWithError("the autopilot's run did not end as its first run did");
            return;
        }
        frames += n;
        wall += w;
        state.SetIterationTime(w);
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["speed"] = double(frames) * kFrameSeconds / wall;
}

void BM_Replay(benchmark::State& state) {
    const Recording& rec = recording();
    double frameSeconds = 0, box2dSeconds = 0;
    int64_t frames = 0, steps = 0;
    for (auto _ : state) {
        freshRun();
        eng::AppConfig cfg = runConfig();
        cfg.script = rec.script;
        cfg.frames = rec.frames;
        eng::App app(cfg);
        std::string error;
        if (!app.start(&error)) std::abort();
        double iteration = 0;
        eng::PhysicsWorld::setStepTiming(true);
        for (;;) {
            eng::Scene* scene = eng::SceneManager::activeScene();
            const uint64_t before = scene ? scene->physics().stepCount() : 0;
            const double stepsBefore = scene ? scene->physics().stepSeconds() : 0;
            const auto t0 = Clock::now();
            const bool more = app.frame();
            iteration += std::chrono::duration<double>(Clock::now() - t0).count();
            ++frames;
            // The world times its Box2D steps; a frame that loads a scene measures the new world.
            eng::Scene* after = eng::SceneManager::activeScene();
            if (after && after == scene && after->physics().stepCount() > before) {
                steps += int64_t(after->physics().stepCount() - before);
                box2dSeconds += after->physics().stepSeconds() - stepsBefore;
            }
            if (!more) break;
        }
        eng::PhysicsWorld::setStepTiming(false);
        state.SetIterationTime(iteration);
        frameSeconds += iteration;
        if (app.frameIndex() != rec.frames || content::dumpStateJson() != rec.endState) {
            state.SkipWithError("the replay did not reach the recording's end state");
            return;
        }
    }
    const double frameUs = frameSeconds / double(frames) * 1e6;
    const double stepUs = steps ? box2dSeconds / double(steps) * 1e6 : 0;
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["speed"] = double(frames) * kFrameSeconds / frameSeconds;
    state.counters["frame_us"] = frameUs;
    state.counters["box2d_step_us"] = stepUs;
    state.counters["steps_per_frame"] = double(steps) / double(frames);
    // Wall time per simulated second of the frames over Box2D's for the same physics time.
    const double physicsSeconds = double(steps) * kStepSeconds;
    state.counters["frame_per_step"] =
        box2dSeconds > 0 ? (frameSeconds / physicsSeconds) / (box2dSeconds / physicsSeconds) : 0;
}

/// An in-process scene load and its first frame; with `draw`, that frame also drawn offscreen
/// (the art's meshes and the text are made at the first draw).
void startupToFirstFrame(benchmark::State& state, bool draw) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        freshRun();
        eng::App app(runConfig());
        std::string error;
        if (!app.start(&error)) std::abort();
        app.frame();
        if (draw) benchmark::DoNotOptimize(eng::RenderSystem::capture(1280, 720, 1));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}

void BM_SceneLoadToFirstDrawnFrame(benchmark::State& state) {
    startupToFirstFrame(state, true);
}
void BM_SceneLoadToFirstFrame(benchmark::State& state) {
    startupToFirstFrame(state, false);
}

BENCHMARK(BM_AutopilotRun)
    ->UseManualTime()
    ->Apply(bench::minMedianMax)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Replay)
    ->UseManualTime()
    ->Apply(bench::minMedianMax)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoadToFirstFrame)
    ->UseManualTime()
    ->Apply(bench::minMedianMax)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoadToFirstDrawnFrame)
    ->UseManualTime()
    ->Apply(bench::minMedianMax)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
