// Drawing a typical frame offscreen: a run's world (a few hundred pictures: sky, hills, floors,
// stars, enemies, a named hero) under the HUD (bars, counters, the quest box, buttons), on the
// software renderer that screenshots and headless runs use.
//
//   BM_BuildLists      the CPU side only: every drawable into the draw lists, sorted
//   BM_RenderFrame     the whole frame into an offscreen display, by supersampling factor
//   BM_RenderFrameColdText  the same with the text cache emptied first (every label rasterised)
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/RenderDemo.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kExtraStars = 240;

void openDemo() {
    eng::Runtime::reset();
    demo::defineLayers();
    eng::SceneManager::registerScene("Bench", [](eng::Scene& s) {
        demo::buildWorld(s, kExtraStars);
        demo::buildHud(s);
    });
    eng::SceneManager::loadNow("Bench");
}

void collect(const eng::GameObject& o, eng::DrawList& list) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
        if (auto* d = dynamic_cast<eng::WorldDrawable*>(c.get()); d && c->enabled()) d->draw(list);
    for (auto& ch : o.children())
        collect(*ch, list);
}

void BM_BuildLists(benchmark::State& state) {
    openDemo();
    eng::Scene& s = *eng::SceneManager::activeScene();
    eng::Camera* cam = eng::Camera::of(s);
    eng::DrawList world, ui;
    size_t batches = 0, vertices = 0;
    for (auto _ : state) {
        world.clear();
        world.setPixelScale(cam->pixelsPerUnit({1920, 1080}));
        world.setView(cam->viewBounds({1920, 1080}));
        for (auto& r : s.roots())
            collect(*r, world);
        world.sort();
        ui.clear();
        eng::UiSystem::draw(ui);
        batches = world.batches().size() + ui.batches().size();
        vertices = world.vertices().size() + ui.vertices().size();
        benchmark::DoNotOptimize(world.vertices().data());
    }
    state.counters["batches"] = double(batches);
    state.counters["vertices"] = double(vertices);
    eng::Runtime::reset();
}
BENCHMARK(BM_BuildLists)->Unit(benchmark::kMicrosecond);

void frameBench(benchmark::State& state, bool coldText) {
    eng::RenderSystem::defineSettings();
    eng::Settings::set("render.supersample", int64_t(state.range(0)));
    eng::DisplayConfig dc;
    dc.mode = eng::RenderMode::Offscreen;
    dc.width = 1920;
    dc.height = 1080;
    std::string err;
    if (!eng::Display::open(dc, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    openDemo();
    eng::RenderSystem::renderFrame(); // warm: meshes built, text rasterised
    for (auto _ : state) {
        if (coldText) eng::Text::shutdown();
        eng::RenderSystem::renderFrame();
    }
    eng::FrameStats st = eng::RenderSystem::lastFrameStats();
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["batches"] = double(st.batches);
    eng::Runtime::reset();
    eng::Display::close();
    eng::Settings::resetToDefaults();
}

void BM_RenderFrame(benchmark::State& state) {
    frameBench(state, false);
}
void BM_RenderFrameColdText(benchmark::State& state) {
    frameBench(state, true);
}
BENCHMARK(BM_RenderFrame)->Arg(1)->Arg(2)->ArgName("supersample")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameColdText)->Arg(1)->ArgName("supersample")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
