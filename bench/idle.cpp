// The idle clock's catch-up after an absence, against paying the steps one at a time.
#include <benchmark/benchmark.h>

#include "support/HubBench.h"

namespace {

constexpr int64_t kNow = 638500000000000000LL;
constexpr int64_t kSecond = 10000000;

// Health and gold both far from full, so every step of the absence is owed.
void prepare(bench_support::HubBench& b, int64_t away) {
    auto& p = b.player();
    auto& m = b.hub();
    p.isDead = false;
    p.hp_max = 999999999999999999LL;
    p.hp = 1;
    p.gold = 0;
    m.num_item[0] = 3;
    m.num_item[6] = 4;
    m.num_item[7] = 18;
    m.setTargetTicks(kNow - away);
}

template <bool Stepwise>
void BM_Idle(benchmark::State& state) {
    bench_support::HubBench b;
    if (!b.ok()) return state.SkipWithError("no main scene");
    b.engine().clock().setWallTicks(kNow);
    const int64_t away = state.range(0) * kSecond;
    uint64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare(b, away);
        state.ResumeTiming();
        steps = Stepwise ? b.hub().IdleCatchUpStepwise(kNow) : b.hub().IdleCatchUp(kNow);
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = static_cast<double>(steps);
}

constexpr int64_t kMinute = 60, kDay = 86400, kTenYears = 10LL * 365 * 86400;

BENCHMARK(BM_Idle<false>)
    ->Name("BM_IdleCatchUp")
    ->Arg(kMinute)
    ->Arg(kDay)
    ->Arg(kTenYears)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Idle<true>)->Name("BM_IdleStepwise")->Arg(kMinute)->Arg(kDay)->Unit(benchmark::kMicrosecond);
// Ten years one step at a time take seconds: a single run says enough.
BENCHMARK(BM_Idle<true>)->Name("BM_IdleStepwise")->Arg(kTenYears)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
