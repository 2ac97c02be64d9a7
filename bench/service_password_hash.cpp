// What one sign-up or log-in costs the service: an Argon2id hash or check at the INTERACTIVE
// limits every deployment uses, beside the test-only minimum limits.
#include "backend/auth/PasswordHasher.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Hash(benchmark::State& state) {
    const auto limits = state.range(0) ? backend::PasswordHashing::Interactive
                                       : backend::PasswordHashing::TestOnlyFast;
    backend::PasswordHasher hasher(limits);
    for (auto _ : state)
        benchmark::DoNotOptimize(hasher.hash("correct horse battery staple"));
    state.SetLabel(state.range(0) ? "interactive" : "test-only-fast");
}
BENCHMARK(BM_Hash)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Verify(benchmark::State& state) {
    backend::PasswordHasher hasher(backend::PasswordHashing::Interactive);
    const std::string stored = hasher.hash("correct horse battery staple");
    for (auto _ : state)
        benchmark::DoNotOptimize(hasher.verify(stored, "correct horse battery staple"));
    state.SetLabel("interactive");
}
BENCHMARK(BM_Verify)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
