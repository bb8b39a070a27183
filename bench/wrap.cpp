// Breaking a long label into lines: the work should grow with the text, not its square.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/Fonts.h"

namespace {

// The text is built once outside the timed loop and mixes both scripts: below 1000 bytes English
// is appended, from 1000 to 1999 Japanese, then English again, so both are measured at every size.
void BM_WrapLongLabel(benchmark::State& state) {
    eng::Fonts fonts;
    if (!fonts.ok()) return state.SkipWithError("no font");
    const std::string words = "The hero climbs the tower and strikes again. ";
    const std::string kana = "勇者は塔を登り、ふたたび攻撃した。";
    std::string text;
    const auto n = static_cast<size_t>(state.range(0));
    while (text.size() < n) text += text.size() / 1000 % 2 ? kana : words;
    size_t lines = 0;
    for (auto _ : state) {
        std::vector<std::string> out = fonts.layout(text, 16, 300);
        lines = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetComplexityN(state.range(0));
    state.counters["lines"] = static_cast<double>(lines);
}
// oN fits a straight line whatever the real growth; faster growth shows as a larger RMS, not a
// failure.
BENCHMARK(BM_WrapLongLabel)
    ->Arg(4000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
