// What making the game's sound costs, side by side: the start-up work (clip objects with known
// lengths, no samples) against making each music loop and all effects. The start only pays the
// first; the loops are made on first use or by the background worker.
#include "content/sound/MusicTracks.h"
#include "content/sound/SoundEffects.h"
#include "engine/audio/AudioClip.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace content::sound;

void BM_StartupClipObjects(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::unique_ptr<eng::AudioClip>> clips;
        for (const Song& song : musicTracks()) {
            const Song* s = &song;
            clips.push_back(std::make_unique<eng::AudioClip>(song.name, songFrames(song),
                                                             [s] { return renderSong(*s); }));
        }
        for (const auto* list : {&effectRecipes(), &damageRecipes()})
            for (const EffectRecipe& r : *list) {
                const EffectRecipe* rp = &r;
                clips.push_back(std::make_unique<eng::AudioClip>(
                    r.name, effectFrames(r.seconds), [rp] { return rp->make(rp->seconds); }));
            }
        benchmark::DoNotOptimize(clips.data());
    }
}
BENCHMARK(BM_StartupClipObjects)->Unit(benchmark::kMicrosecond);

void BM_AllEffects(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto* list : {&effectRecipes(), &damageRecipes()})
            for (const EffectRecipe& r : *list)
                benchmark::DoNotOptimize(r.make(r.seconds).data());
    }
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);

void BM_MusicTrack(benchmark::State& state) {
    const Song& song = musicTracks()[size_t(state.range(0))];
    state.SetLabel(song.name);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderSong(song).data());
    state.counters["audio_s"] = double(songFrames(song)) / eng::AudioClip::kSampleRate;
}
BENCHMARK(BM_MusicTrack)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

void BM_AllMusic(benchmark::State& state) {
    for (auto _ : state)
        for (const Song& song : musicTracks())
            benchmark::DoNotOptimize(renderSong(song).data());
}
BENCHMARK(BM_AllMusic)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
