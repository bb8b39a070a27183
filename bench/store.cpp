#include "platform/store/Store.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 2010;

// A store of kKeys keys on a scratch file in /tmp, removed afterwards.
class Scratch {
public:
    Scratch() {
        std::string tmpl = "/tmp/tt-bench-store-XXXXXX";
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        store_ = eng::Store::open((dir_ / "store.db").string(), nullptr);
        keys_.reserve(kKeys);
        for (int i = 0; i < kKeys; ++i) keys_.push_back("key_" + std::to_string(i));
    }
    ~Scratch() {
        store_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    eng::Store* store() { return store_.get(); }

    // Sets key i to a value of generation gen: mostly ints, every tenth a 64-bit text.
    void set(int i, int gen) {
        if (i % 10 == 0)
            store_->setString(keys_[i], std::to_string(gen * 10000000000LL + i));
        else
            store_->setInt(keys_[i], gen);
    }

private:
    fs::path dir_;
    std::unique_ptr<eng::Store> store_;
    std::vector<std::string> keys_;
};

// A flush after `changed` of the kKeys values got new ones, spread over the store: the flush
// alone is timed.
void BM_FlushChanged(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    const int stride = kKeys / changed;
    Scratch s;
    if (!s.store()) return state.SkipWithError("cannot open the store");
    int gen = 1;
    for (int i = 0; i < kKeys; ++i) s.set(i, gen);
    s.store()->flush();
    for (auto _ : state) {
        state.PauseTiming();
        ++gen;
        for (int i = 0; i < changed; ++i) s.set(i * stride, gen);
        state.ResumeTiming();
        if (!s.store()->flush()) return state.SkipWithError("flush failed");
    }
    state.SetItemsProcessed(state.iterations() * changed);
}
BENCHMARK(BM_FlushChanged)->Arg(kKeys)->Arg(20)->Unit(benchmark::kMicrosecond);

// The game's save as it happens: every key set again, twenty to new values, then the flush.
void BM_SaveAllKeysTwentyChanged(benchmark::State& state) {
    Scratch s;
    if (!s.store()) return state.SkipWithError("cannot open the store");
    for (int i = 0; i < kKeys; ++i) s.set(i, 1);
    s.store()->flush();
    int gen = 1;
    for (auto _ : state) {
        ++gen;
        for (int i = 0; i < kKeys; ++i) s.set(i, i % 100 == 7 && i < 2000 ? gen : 1);
        if (!s.store()->flush()) return state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_SaveAllKeysTwentyChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
