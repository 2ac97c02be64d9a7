// What the characters' art costs: building one character's skeleton (drawing its parts,
// tessellating them, adding its animations), building all eighteen at once, and, side by side,
// advancing and drawing one built figure for a frame, so the one-off build reads against the
// cost of one frame of a running figure.
#include "content/art/characters/CharacterArt.h"
#include "content/art/characters/CharacterLook.h"
#include "content/art/characters/CharacterRig.h"
#include "content/art/characters/FigureParts.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

namespace art = content::art;

/// Builds a character's skeleton and tessellates every picture it can show (sprites build their
/// triangles on first use; this is the whole one-off cost of a character).
std::shared_ptr<eng::SkeletonData> buildAndTessellate(const art::CharacterLook& look) {
    auto data = art::buildCharacterSkeleton(look, art::drawFigure(look));
    for (size_t slot = 0; slot < data->slots().size(); ++slot)
        for (const eng::AttachmentData& a : data->attachments(int(slot)))
            benchmark::DoNotOptimize(a.sprite->mesh().indices.data());
    return data;
}

void BM_BuildOneCharacter(benchmark::State& state) {
    const art::CharacterLook& look = art::characterLook(int(state.range(0)));
    for (auto _ : state) {
        auto data = buildAndTessellate(look);
        benchmark::DoNotOptimize(data.get());
    }
    state.SetLabel(look.name);
}
BENCHMARK(BM_BuildOneCharacter)->Arg(0)->Arg(5)->Arg(17)->Unit(benchmark::kMicrosecond);

void BM_BuildAllEighteen(benchmark::State& state) {
    for (auto _ : state) {
        for (int n = 0; n < art::kCharacterCount; ++n) {
            auto data = buildAndTessellate(art::characterLook(n));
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
