// Breaking a long label into lines: the work should grow with the text, not its square.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "platform/render/Fonts.h"

namespace {

void BM_WrapLongLabel(benchmark::State& state) {
    eng::Fonts fonts;
    TTF_Font* font = fonts.font(16);
    if (!font) return state.SkipWithError("no font");
    const std::string words = "The hero climbs the tower and strikes again. ";
    const std::string kana = "勇者は塔を登り、ふたたび攻撃した。";
    // English and Japanese alternate by byte count: below 1000 bytes the English sentence is
    // added, from 1000 to 1999 the Japanese one, and so on. The last sentence may carry the text
    // slightly past n.
    std::string text;
    const auto n = static_cast<size_t>(state.range(0));
    while (text.size() < n) text += text.size() / 1000 % 2 ? kana : words;
    size_t lines = 0;
    for (auto _ : state) {
        std::string out = eng::Fonts::wrap(font, text, 300);
        lines = static_cast<size_t>(std::count(out.begin(), out.end(), '\n'));
        benchmark::DoNotOptimize(out);
    }
    state.SetComplexityN(state.range(0));
    state.counters["lines"] = static_cast<double>(lines);
}
// Each size is four times the last: linear work takes about four times as long, quadratic work
// about sixteen.
BENCHMARK(BM_WrapLongLabel)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

}  // namespace
