// The whole world at once: each walkthrough from an empty store to its ending, run in the
// process as the headless driver runs it, and the content linter over every stage.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/app/App.h"
#include "platform/app/Driver.h"
#include "platform/content/JsonText.h"

#include <nlohmann/json.hpp>
#include "support/GameOptions.h"

namespace {

void BM_Walk(benchmark::State& state, const char* name) {
    std::ifstream in(std::string(TT_SCRIPTS_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return state.SkipWithError("the walk cannot be read");
    for (auto _ : state) {
        // A fresh store for every run, made and dropped outside the timing.
        state.PauseTiming();
        testing_support::TempDir dir;
        eng::AppOptions o = bench_support::headlessGame(dir);
        o.engine.ads = "scripted";  // as every script run has it
        auto app = std::make_unique<eng::App>(o);
        eng::Driver driver(*app);
        state.ResumeTiming();
        std::streambuf* old = std::cout.rdbuf(nullptr);
        driver.runText(text.str(), name);
        std::cout.rdbuf(old);
        state.PauseTiming();
        const bool finished = !driver.failed() && !driver.lineErrors();
        app.reset();
        state.ResumeTiming();
        if (!finished) {
            state.SkipWithError("the walk did not finish");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_Walk, bad, "walk_bad.tt")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Walk, true, "walk_true.tt")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Walk, true2, "walk_true2.tt")->Unit(benchmark::kMillisecond)->Iterations(5);

// The linter as content authors run it: the program over the game's content folder.
void BM_ContentLint(benchmark::State& state) {
    const std::string cmd = std::string("'") + TT_CONTENT_LINT_EXE + "' '" + TT_CONTENT_DIR + "' > /dev/null";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) return state.SkipWithError("the content is not clean");
}
BENCHMARK(BM_ContentLint)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor under the linter: a process that only reads and parses every file of the content
// (the same JSON reader, with its lines), the program's own start aside.
void BM_ParseEveryContentFile(benchmark::State& state) {
    for (auto _ : state) {
        size_t files = 0;
        for (auto& e : std::filesystem::recursive_directory_iterator(TT_CONTENT_DIR)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            nlohmann::json j;
            eng::JsonError err;
            eng::JsonLines lines;
            if (!eng::parseJson(text.str(), j, err, &lines))
                return state.SkipWithError("a content file does not parse");
            ++files;
        }
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(BM_ParseEveryContentFile)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
