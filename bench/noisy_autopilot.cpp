// How forgiving the maps are to a human's timing: the autopilot plays one map per run, each of its
// jump and attack presses moved by Gaussian timing noise (content::autoplay::TimingNoise), and the
// table counts the seeds whose map was cleared (the goal gate reached), per map of a run and per
// standard deviation of the noise. A human newcomer's presses scatter by about 80-120 ms.
//
//   bench_noisy_autopilot                              maps 1, 3, 6; sigma 0, 80, 120 ms; 20 seeds
//   bench_noisy_autopilot --maps 1 --sigmas 80 --seeds 40 --first-seed 100
//
// Map 1 is a run's first map as a newcomer meets it (the warm-up first, the map the run's quest
// draws). Map n > 1 starts as the run would after n - 1 goals: the running speed and mileage goal
// of that map, played without warm-up, on the eight maps in turn by seed (seed s plays map
// (s - 1) mod 8), with one character (the first). Every run must end at the goal or in a loss; a
// run that reaches the frame cap is reported and makes the program fail, since the table would
// not measure what it names.
//
// Each row also gives min / median / max of the stage mileage reached (the goal's mileage for a
// cleared map) and of the wall time a run took.
#include "BenchSupport.h"
#include "content/Game.h"
#include "content/autoplay/Autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/platform/Settings.h"
#include "game/party/PartyController.h"
#include "game/state/GlobalController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using GC = GlobalController;
using Clock = std::chrono::steady_clock;

// Two minutes of play: the longest map (the goal at 1000 units at speed 12) takes 84 s.
constexpr int64_t kFrameCap = 60 * 120;

/// The program's data folder, removed when the process ends.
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
        std::string error;
        if (!content::boot(o, &error)) {
            std::fprintf(stderr, "boot failed: %s\n", error.c_str());
            std::exit(1);
        }
        return true;
    }();
    (void)booted;
}

enum class End { Cleared, Fell, Hit, Capped };

struct RunResult {
    End end = End::Capped;
    int mileage = 0;
    double wallSeconds = 0;
};

/// One map played by the noisy pilot, from a fresh process state.
RunResult playMap(int map, uint64_t seed, float sigma) {
    bootOnce();
    eng::Runtime::reset();
    eng::Time::reset();
    eng::Time::setTimeScale(1);
    GC::restoreStartValues();
    content::autoplay::prepareRun();
    if (map > 1) {
        // As after map - 1 goals: the run's speed and goal count, no warm-up.
        GC::nowgoalcnt = map - 1;
        GC::nowmovespeed = std::min(GC::DEFAULT_MOVESPEEED + float(map - 1) * GC::MOVESPEED_UP,
                                    float(GC::MAX_MOVESPEED));
        GC::nowgamemode = GC::MODE_GAME_STAGECLEAR;
        GC::questnum = int32_t((seed - 1) % 8); // the place quest of a map sends the run there
    }
    content::autoplay::TimingNoise noise;
    noise.sigma = sigma;
    noise.seed = seed * 7919 + uint64_t(map);
    content::autoplay::setTimingNoise(noise);

    eng::AppConfig cfg;
    cfg.headless = cfg.deterministic = true;
    cfg.firstScene = "MainGame";
    cfg.seed = seed;
    cfg.frames = kFrameCap;
    eng::App app(cfg);
    std::string error;
    if (!app.start(&error)) {
        std::fprintf(stderr, "start failed: %s\n", error.c_str());
        std::exit(1);
    }
    RunResult r;
    app.setStopCondition([&r] {
        if (GC::nowgamemode == GC::MODE_GAME_STAGECLEAR) r.end = End::Cleared;
        if (GC::nowgamemode == GC::MODE_GAME_GAMEOVER) {
            // A fall ends the run with the party still there; the last hit empties it.
            eng::GameObject* o = eng::GameObject::find("PartyController");
            PartyController* party = o ? o->getComponent<PartyController>() : nullptr;
            r.end = party && party->nowplayercnt > 0 ? End::Fell : End::Hit;
        }
        return r.end != End::Capped;
    });
    auto t0 = Clock::now();
    int mileage = 0;
    while (app.frame())
        mileage = std::max(mileage, int(GC::getnowstagemileage));
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    r.mileage = r.end == End::Cleared ? int(GC::nextstagemileage) : mileage;
    return r;
}

std::vector<int> parseList(const char* text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(std::atoi(item.c_str()));
    return out;
}

template <class T> void minMedMax(std::vector<T> v, T& lo, T& med, T& hi) {
    std::sort(v.begin(), v.end());
    lo = v.front();
    hi = v.back();
    med = v[v.size() / 2];
}

int usage() {
    std::fprintf(stderr, "usage: bench_noisy_autopilot [--maps 1,3,6] [--sigmas 0,80,120] "
                         "[--seeds 20] [--first-seed 1] [--trace LOGFILE]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> maps{1, 3, 6}, sigmas{0, 80, 120};
    int seeds = 20, firstSeed = 1;
    for (int i = 1; i < argc; ++i) {
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (!std::strcmp(argv[i], "--maps") && (v = value()))
            maps = parseList(v);
        else if (!std::strcmp(argv[i], "--sigmas") && (v = value()))
            sigmas = parseList(v);
        else if (!std::strcmp(argv[i], "--seeds") && (v = value()))
            seeds = std::atoi(v);
        else if (!std::strcmp(argv[i], "--first-seed") && (v = value()))
            firstSeed = std::atoi(v);
        else if (!std::strcmp(argv[i], "--trace") && (v = value())) {
            // What the pilot saw and did, frame by frame, into a log file.
            bootOnce();
            eng::Settings::set(content::autoplay::kTraceSetting, true);
            eng::Log::openFile(v);
        } else
            return usage();
    }
    if (seeds < 1 || firstSeed < 1 || maps.empty() || sigmas.empty()) return usage();

    std::printf("noisy autopilot: %d seeds per row\n", seeds);
    std::printf("%-4s %-9s %-8s %-26s %-20s %s\n", "map", "sigma_ms", "cleared",
                "mileage min/med/max", "wall_ms min/med/max", "seeds (+ cleared, f fell, x hit)");
    bool capped = false;
    for (int map : maps) {
        for (int sigma : sigmas) {
            int cleared = 0;
            std::vector<int> mileage;
            std::vector<double> wall;
            std::string ends;
            for (int s = firstSeed; s < firstSeed + seeds; ++s) {
                RunResult r = playMap(map, uint64_t(s), float(sigma) / 1000.0f);
                if (r.end == End::Cleared) ++cleared;
                ends += r.end == End::Cleared ? '+'
                        : r.end == End::Fell  ? 'f'
                        : r.end == End::Hit   ? 'x'
                                              : '?';
                if (r.end == End::Capped) {
                    std::fprintf(stderr,
                                 "map %d sigma %d seed %d: neither cleared nor lost in %lld "
                                 "frames\n",
                                 map, sigma, s, static_cast<long long>(kFrameCap));
                    capped = true;
                }
                mileage.push_back(r.mileage);
                wall.push_back(r.wallSeconds * 1000);
            }
            int mlo, mmed, mhi;
            double wlo, wmed, whi;
            minMedMax(mileage, mlo, mmed, mhi);
            minMedMax(wall, wlo, wmed, whi);
            char ms[40], ws[40];
            std::snprintf(ms, sizeof ms, "%d / %d / %d", mlo, mmed, mhi);
            std::snprintf(ws, sizeof ws, "%.0f / %.0f / %.0f", wlo, wmed, whi);
            std::printf("%-4d %-9d %2d / %-3d  %-26s %-20s %s\n", map, sigma, cleared, seeds, ms,
                        ws, ends.c_str());
            std::fflush(stdout);
        }
    }
    return capped ? 1 : 0;
}
