// The way into the game from the title: the frame that replaces the title with the main scene,
// and the main scene's first frame (save loaded, stage built) drawn. The 42 ticks of the
// caption's blink before it are not timed.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/ui/TitleMgr.h"
#include "platform/app/App.h"
#include "support/GameOptions.h"

namespace {

void BM_MainFromTitle(benchmark::State& state) {
    testing_support::TempDir dir;
    auto app = std::make_unique<eng::App>(bench_support::headlessGame(dir));
    for (auto _ : state) {
        state.PauseTiming();
        app->engine().loadSceneNow("Title");
        app->runFrame(0.02);
        auto* title = app->engine().world().findOfType<game::TitleMgr>();
        if (!title) return state.SkipWithError("no title scene");
        title->GoMain();
        for (int i = 0; i < 41; ++i) app->runFrame(0.02);
        if (app->engine().sceneName() != "Title") return state.SkipWithError("the title left too early");
        state.ResumeTiming();
        app->runFrame(0.02);  // tick 42: "Main" replaces the title at the frame's end
        app->runFrame(0.02);  // the main scene's first frame
        app->draw();
        if (app->engine().sceneName() != "Main") return state.SkipWithError("the main scene did not load");
    }
}
BENCHMARK(BM_MainFromTitle)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
