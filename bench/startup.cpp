// Start-up and peak memory of the real game binary, as a player meets them: from the moment the
// process is started to its first frame (shown on screen when windowed), and the peak resident
// memory of the whole run. Three ways the game is started, side by side:
//
//  - Windowed: the home screen in a window (needs a display: run under `xvfb-run -a`).
//  - Headless: the autopilot's run without a window.
//  - Screenshot: the autopilot's run, its last frame drawn offscreen to a PNG.
//
// Each run lasts PARTYLINE_BENCH_FRAMES frames (default 600: ten seconds of a windowed game;
// 3600 gives a minute). Counters: first_frame_ms (process start to the "first frame" line of
// --report-first-frame), peak_mb (the child's maximum resident set). 3 repetitions, min /
// median / max.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string frames() {
    const char* f = std::getenv("PARTYLINE_BENCH_FRAMES");
    return f && *f ? f : "600";
}

struct Started {
    double firstFrameMs = -1;
    double peakMb = 0;
    int status = -1;
};

/// Runs the game with `args` (plus its own data folder), times the first frame and waits.
Started runGame(std::vector<std::string> args) {
    bench::TempDir data;
    args.insert(args.begin(), {PARTYLINE_BINARY, "--report-first-frame", "--data-dir", data.path,
                               "--frames", frames()});
    for (auto& a : args)
        if (a.rfind("@DATA", 0) == 0) a = data.path + a.substr(5);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFd[2];
    if (::pipe2(pipeFd, O_CLOEXEC) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    Started out;
    pid_t pid = -1;
    const auto t0 = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFd[1]);
    if (spawned != 0) {
        ::close(pipeFd[0]);
        return out;
    }
    // Read the child's standard error to its end; the first frame is the moment its line lands.
    std::string seen;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFd[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, size_t(n));
        if (out.firstFrameMs < 0 && seen.find("first frame\n") != std::string::npos)
            out.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    ::close(pipeFd[0]);
    struct rusage usage {};
    ::wait4(pid, &out.status, 0, &usage);
    out.peakMb = double(usage.ru_maxrss) / 1024.0;
    if (out.status != 0) std::fprintf(stderr, "%s\n", seen.c_str());
    return out;
}

void measure(benchmark::State& state, const std::vector<std::string>& args) {
    double ms = 0, mb = 0;
    for (auto _ : state) {
        Started s = runGame(args);
        if (s.status != 0 || s.firstFrameMs < 0) {
            state.SkipWithError("the game did not start or did not end well");
            return;
        }
        ms = s.firstFrameMs;
        mb = s.peakMb;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["first_frame_ms"] = ms;
    state.counters["peak_mb"] = mb;
}

void BM_Windowed(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    measure(state, {});
}

void BM_Headless(benchmark::State& state) {
    measure(state, {"--headless", "--autoplay"});
}

void BM_Screenshot(benchmark::State& state) {
    measure(state, {"--headless", "--autoplay", "--screenshot", "@DATA/shot.png"});
}

void setUp(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->Apply(bench::minMedianMax);
}

BENCHMARK(BM_Windowed)->Apply(setUp);
BENCHMARK(BM_Headless)->Apply(setUp);
BENCHMARK(BM_Screenshot)->Apply(setUp);

} // namespace

BENCHMARK_MAIN();
