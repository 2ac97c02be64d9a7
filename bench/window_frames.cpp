// Frame times and processor use of the game in a real window: the autopilot plays (runs start
// over when one ends), then the game is paused, then its window is minimised, and each phase is
// timed from the window's own presents. Run it on a display (under xvfb-run on a machine without
// one):
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" bench_window_frames [--seconds 120]
//       [--idle-seconds 10] [--window 1280x720]
//
// Per phase: frames shown, frames a second, the time between presents (min / median / mean /
// p99 / max), presents later than 1.25 periods ("late") and over 33 ms, and processor use in
// cores (all threads: the game's, the audio's, the OpenGL driver's) over the phase's wall time.
#include "apps/partyline/BackendChoice.h"
#include "content/Game.h"
#include "content/autoplay/Autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/render/Display.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "game/state/GlobalController.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto tv = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return tv(u.ru_utime) + tv(u.ru_stime);
}

struct Phase {
    const char* name;
    std::vector<Clock::time_point> presents;
    double wall = 0, cpu = 0;
};

Phase* g_phase = nullptr;

void report(const Phase& p, double period) {
    std::vector<double> ms;
    for (size_t i = 1; i < p.presents.size(); ++i)
        ms.push_back(
            std::chrono::duration<double, std::milli>(p.presents[i] - p.presents[i - 1]).count());
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[size_t(q * double(ms.size() - 1))]; };
    double mean = ms.empty() ? 0 : std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    long late = std::count_if(ms.begin(), ms.end(), [&](double v) { return v > period * 1250; });
    long over33 = std::count_if(ms.begin(), ms.end(), [](double v) { return v > 33.0; });
    std::printf("%-10s %6zu frames %6.1f fps | ms min %5.1f median %5.1f mean %5.1f p99 %5.1f "
                "max %6.1f | late %ld, over 33 ms %ld | %.2f cores\n",
                p.name, p.presents.size(), double(p.presents.size()) / std::max(p.wall, 1e-9),
                ms.empty() ? 0 : ms.front(), at(0.5), mean, at(0.99), ms.empty() ? 0 : ms.back(),
                late, over33, p.cpu / std::max(p.wall, 1e-9));
}

SDL_Window* gameWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    auto a = std::from_chars(s.data(), s.data() + x, w);
    auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    return a.ec == std::errc() && b.ec == std::errc() && w >= 320 && h >= 180;
}

} // namespace

int main(int argc, char** argv) {
    double playSeconds = 120, idleSeconds = 10;
    int width = 1280, height = 720;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--seconds")
            playSeconds = std::atof(v.c_str());
        else if (a == "--idle-seconds")
            idleSeconds = std::atof(v.c_str());
        else if (a == "--window" && parseSize(v, width, height))
            continue;
        else {
            std::fprintf(stderr, "usage: %s [--seconds S] [--idle-seconds S] [--window WxH]\n",
                         argv[0]);
            return 2;
        }
    }
    std::string dir = (std::filesystem::temp_directory_path() / "partyline-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data())) return 1;

    eng::Log::setEchoEnabled(false);
    content::defineSettings();
    content::BootOptions o;
    o.autoplay = true;
    o.dataDir = dir;
    o.makeBackend = partyline::chooseBackend;
    std::string error;
    if (!content::boot(o, &error)) {
        std::fprintf(stderr, "boot failed: %s\n", error.c_str());
        return 1;
    }
    eng::AppConfig cfg;
    cfg.firstScene = "MainGame";
    cfg.seed = 2;
    cfg.windowWidth = width;
    cfg.windowHeight = height;
    eng::App app(cfg);
    content::attach(app);
    if (!app.start(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("window %dx%d, renderer %s\n", width, height, eng::Display::rendererName().c_str());
    eng::RenderSystem::setPresentListener([] {
        if (g_phase) g_phase->presents.push_back(Clock::now());
    });
    double period = eng::Display::backend().refreshPeriod();
    if (period <= 0) period = 1.0 / 60;

    int runs = 1;
    auto runPhase = [&](Phase& p, double seconds, auto&& each) {
        g_phase = &p;
        auto t0 = Clock::now();
        double c0 = cpuSeconds();
        while (std::chrono::duration<double>(Clock::now() - t0).count() < seconds) {
            if (!app.frame()) return false;
            each();
        }
        p.wall = std::chrono::duration<double>(Clock::now() - t0).count();
        p.cpu = cpuSeconds() - c0;
        g_phase = nullptr;
        return true;
    };

    Phase play{"playing", {}};
    bool ok = runPhase(play, playSeconds, [&] {
        if (!content::autoplayRunFinished()) return;
        // A player who lost starts again; the new run's start is part of playing.
        ++runs;
        GlobalController::restoreStartValues();
        content::autoplay::prepareRun();
        eng::SceneManager::load("MainGame");
    });
    if (!ok) return 1;
    bool inRun = eng::SceneManager::findScene("MainGame") != nullptr;
    const eng::QualityLevel* q = eng::Display::backend().quality();

    // The autopilot never stays paused: a player does.
    if (eng::GameObject* pilot = eng::GameObject::find("Autopilot")) pilot->setActive(false);
    if (inRun && eng::Time::timeScale() != 0) app.queueTap("onPauseButtonPressed");
    Phase paused{"paused", {}};
    runPhase(paused, idleSeconds, [] {});
    bool wasPaused = eng::Time::timeScale() == 0;

    SDL_Window* w = gameWindow();
    if (w) SDL_MinimizeWindow(w);
    for (int i = 0; i < 10 && w && !(SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED); ++i)
        app.frame();
    // Without a window manager (a bare X server) nothing minimises: hidden is the same to the
    // game, nobody can see it.
    bool minimised = w && (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED);
    if (w && !minimised) SDL_HideWindow(w);
    Phase hidden{minimised ? "minimised" : "hidden", {}};
    runPhase(hidden, idleSeconds, [] {});
    bool wasHidden = app.pace() == eng::App::Pace::Hidden;
    if (w) {
        SDL_ShowWindow(w);
        SDL_RestoreWindow(w);
    }

    std::printf("%d run(s) of the autopilot; drawing at %d%%%s at the end of play\n", runs,
                q ? int(q->scale * 100 + 0.5f) : 100,
                q && q->supersample > 1 ? " supersampled" : "");
    report(play, period);
    report(paused, period);
    report(hidden, period);
    int code = 0;
    if (!inRun) {
        std::printf("FAILED: the run scene was not open at the end of play\n");
        code = 1;
    }
    if (!wasPaused) {
        std::printf("FAILED: the game did not pause\n");
        code = 1;
    }
    if (!wasHidden) {
        std::printf("FAILED: the window was still seen as visible\n");
        code = 1;
    }
    content::shutdown();
    std::filesystem::remove_all(dir);
    return code;
}
