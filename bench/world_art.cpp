// Building the world art: what one map costs when its templates are first built (four floor
// blocks, the gate, ten background sheets, its obstacles, with their meshes), one enemy kind's
// skeleton with its meshes, and everything at once, side by side with tessellating a single
// floor block so the share of each reads off directly. The shipped game builds each picture
// once (WorldArt.h caches), so these are start-up costs, not frame costs.
#include "content/art/world/WorldArtBuild.h"
#include "engine/render/VectorMesh.h"

#include <benchmark/benchmark.h>

namespace {

namespace art = content::art::world;

size_t meshOf(const eng::VectorArt& a) {
    return eng::VectorMesh::build(a).indices.size();
}

size_t meshesOf(const eng::SkeletonData& d) {
    size_t n = 0;
    for (size_t s = 0; s < d.slots().size(); ++s)
        for (const eng::AttachmentData& a : d.attachments(int(s)))
            n += a.sprite->mesh().indices.size();
    return n;
}

size_t buildMap(int stage) {
    static const float kSizes[4][2] = {{40, 3}, {24, 3}, {12, 3}, {30, 3}};
    size_t n = 0;
    for (int k = 0; k < 4; ++k)
        n += meshOf(art::build::floorSegment(stage, k, kSizes[k][0], kSizes[k][1]));
    n += meshOf(art::build::goalGate(stage));
    for (int l = 0; l < art::kBackgroundLayerCount; ++l)
        for (int i = 0; i < art::kSheetsPerLayer[l]; ++i)
            n += meshOf(art::build::backgroundSheet(stage, l, i));
    for (int i = 0; i < art::build::obstacleCount(stage); ++i)
        n += art::build::obstacle(stage, i).sprite->mesh().indices.size();
    return n;
}

void BM_OneFloorBlock(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(meshOf(art::build::floorSegment(0, 0, 40, 3)));
}
BENCHMARK(BM_OneFloorBlock)->Unit(benchmark::kMicrosecond);

void BM_OneMap(benchmark::State& state) {
    const int stage = int(state.range(0));
    size_t triangles = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(triangles = buildMap(stage));
    state.counters["triangles"] = double(triangles / 3);
}
BENCHMARK(BM_OneMap)->DenseRange(0, art::kStageCount - 1)->Unit(benchmark::kMillisecond);

void BM_OneEnemyKind(benchmark::State& state) {
    const int kind = int(state.range(0));
    for (auto _ : state) {
        art::EnemyArt e = art::build::enemy(kind);
        benchmark::DoNotOptimize(meshesOf(*e.skeleton) + e.sprite->mesh().indices.size());
    }
}
BENCHMARK(BM_OneEnemyKind)->DenseRange(1, art::kEnemyKindCount)->Unit(benchmark::kMicrosecond);

void BM_EverythingAtOnce(benchmark::State& state) {
    for (auto _ : state) {
        size_t n = 0;
        for (int st = 0; st < art::kStageCount; ++st)
            n += buildMap(st);
        for (int kind = 1; kind <= art::kEnemyKindCount; ++kind) {
            art::EnemyArt e = art::build::enemy(kind);
            n += meshesOf(*e.skeleton) + e.sprite->mesh().indices.size();
        }
        n += meshesOf(*art::build::friendCrystal().skeleton);
        n += meshOf(art::build::pointStar());
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_EverythingAtOnce)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
