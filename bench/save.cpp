// A save as the game makes it: every one of the 2,010 keys set from the fields, then the
// flush, which writes the keys that changed. After a fight a few dozen have.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "support/HubBench.h"

namespace {

void reportPercentiles(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

// changed: about how many keys differ from the last save (four values plus records).
void BM_SavePlayerPrefs(benchmark::State& state) {
    bench_support::HubBench b;
    if (!b.ok()) return state.SkipWithError("no main scene");
    auto& m = b.hub();
    auto& p = b.player();
    m.SavePlayerPrefs();
    const int changed = static_cast<int>(state.range(0));
    std::vector<double> us;
    int gen = 0;
    for (auto _ : state) {
        ++gen;
        // A fight: gold, experience, health, the clock and a spread of records.
        p.gold += 17;
        p.exp -= 3;
        p.hp = gen % 2 ? p.hp_max : p.hp_max - 1;
        m.setTargetTicks(m.targetTicksNow() + 10000001);
        for (int i = 4; i < changed; ++i) m.is_clear[(i * 37 + gen) % game::kStageRecords] ^= 1;
        const auto t0 = std::chrono::steady_clock::now();
        m.SavePlayerPrefs();
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    reportPercentiles(state, us);
}
BENCHMARK(BM_SavePlayerPrefs)->Arg(4)->Arg(40)->Unit(benchmark::kMicrosecond);

// Every key set, nothing changed: the cost of the game's side of a save alone.
void BM_SavePlayerPrefsUnchanged(benchmark::State& state) {
    bench_support::HubBench b;
    if (!b.ok()) return state.SkipWithError("no main scene");
    b.hub().SavePlayerPrefs();
    for (auto _ : state) b.hub().SavePlayerPrefs();
}
BENCHMARK(BM_SavePlayerPrefsUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
