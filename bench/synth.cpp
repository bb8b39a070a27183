// Rendering the game's sounds from their descriptions, as happens when a scene loads them.
// Music is the expensive case: a whole loop of several parts at 44.1 kHz; it should stay
// under about 50 ms so that loading a scene does not stall.
#include "platform/audio/Audio.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string soundText(const std::string& name) {
    std::ifstream in(std::filesystem::path(TT_CONTENT_DIR) / "Sounds" / (name + ".json"));
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void renderSound(benchmark::State& state, const std::string& name) {
    const std::string text = soundText(name);
    double seconds = 0.0;
    for (auto _ : state) {
        eng::Clip clip;
        std::string error;
        if (!eng::synthesizeClip(text, 44100, clip, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        seconds = clip.seconds();
        benchmark::DoNotOptimize(clip.samples.data());
    }
    state.counters["clip_s"] = seconds;
}

const bool registered = [] {
    for (const char* name :
         {"bgm_main", "bgm_boss", "bgm_endingbad", "bgm_endingtrue", "se_levelup", "se_attack_dead"}) {
        benchmark::RegisterBenchmark((std::string("BM_Render/") + name).c_str(), [name](benchmark::State& s) {
            renderSound(s, name);
        })->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
