// The three walks as whole runs of the headless driver, natively and under node (the browser
// build's driver, build-web/node/taptower.js, or $TT_WEB_NODE_DRIVER), each from an empty
// store: the two figures of one run side by side. Start-up is part of both, as a player's or a
// test's run has it. Without the node driver (or node) the node figures are skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tests/support/TempDir.h"

namespace {

std::string nodeDriver() {
    if (const char* d = std::getenv("TT_WEB_NODE_DRIVER"); d && *d) return d;
    return (std::filesystem::path(TT_SCRIPTS_DIR) / "../../build-web/node/taptower.js").lexically_normal().string();
}

void walk(benchmark::State& state, const std::string& program, const char* name) {
    const std::string script = std::string(TT_SCRIPTS_DIR) + "/" + name;
    for (auto _ : state) {
        state.PauseTiming();
        testing_support::TempDir dir;
        const std::string cmd = program + " --script '" + script + "' --store '" + dir.str() +
                                "/walk.db' --cache none --seed 1 --lang en >/dev/null 2>&1";
        state.ResumeTiming();
        const int rc = std::system(cmd.c_str());
        if (rc != 0) {
            state.SkipWithError("the walk did not finish");
            break;
        }
    }
}

void BM_NativeWalk(benchmark::State& state, const char* name) {
    walk(state, std::string("'") + TT_TAPTOWER_EXE + "'", name);
}

void BM_NodeWalk(benchmark::State& state, const char* name) {
    const std::string driver = nodeDriver();
    if (!std::filesystem::exists(driver) || std::system("command -v node >/dev/null") != 0)
        return state.SkipWithError("no node driver (./build.sh web --build-only makes it)");
    walk(state, "node '" + driver + "'", name);
}

}  // namespace

BENCHMARK_CAPTURE(BM_NativeWalk, bad, "walk_bad.tt")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_NodeWalk, bad, "walk_bad.tt")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_NativeWalk, true, "walk_true.tt")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_NodeWalk, true, "walk_true.tt")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_NativeWalk, true2, "walk_true2.tt")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_NodeWalk, true2, "walk_true2.tt")->Unit(benchmark::kMillisecond)->Iterations(5);
