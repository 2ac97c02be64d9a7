// What the characters' art costs: building one character's skeleton (drawing its parts,
// tessellating them, adding its animations), building all the pictures of the game's characters
// at once, and, side by side, advancing and drawing one built figure for a frame, so the one-off
// build reads against the per-frame cost it saves.
#include "content/art/characters/CharacterArt.h"
#include "content/art/characters/CharacterLook.h"
#include "content/art/characters/CharacterRig.h"
#include "content/art/characters/FigureParts.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

namespace art = content::art;

void BM_BuildOneCharacter(benchmark::State& state) {
    const art::CharacterLook& look = art::characterLook(int(state.range(0)));
    for (auto _ : state) {
        auto data = art::buildCharacterSkeleton(look, art::drawFigure(look));
        benchmark::DoNotOptimize(data.get());
    }
    state.SetLabel(look.name);
}
BENCHMARK(BM_BuildOneCharacter)->Arg(0)->Arg(5)->Arg(17)->Unit(benchmark::kMicrosecond);

void BM_BuildAllEighteen(benchmark::State& state) {
    for (auto _ : state) {
        for (int n = 0; n < art::kCharacterCount; ++n) {
            const art::CharacterLook& look = art::characterLook(n);
            auto data = art::buildCharacterSkeleton(look, art::drawFigure(look));
            benchmark::DoNotOptimize(data.get());
        }
    }
}
BENCHMARK(BM_BuildAllEighteen)->Unit(benchmark::kMillisecond);

void BM_OneFigureOneFrame(benchmark::State& state) {
    eng::SkeletonPlayer player(art::characterSkeleton(0));
    player.state().setAnimation(0, art::anim::Run, true)->setTimeScale(2);
    std::vector<eng::Vertex> v;
    std::vector<uint32_t> idx;
    for (auto _ : state) {
        player.advance(1.0f / 60.0f);
        v.clear();
        idx.clear();
        player.appendMesh({}, {1, 1, 1, 1}, v, idx);
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["vertices"] = double(v.size());
    state.counters["triangles"] = double(idx.size() / 3);
}
BENCHMARK(BM_OneFigureOneFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
