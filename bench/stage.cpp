// Building a stage: the old stage removed, the largest of our stage templates copied in with
// every creation step, then the frame that runs their first-frame steps; and a drawn frame of
// that stage.
#include <benchmark/benchmark.h>

#include "../tests/support/TempDir.h"
#include "game/world/Stage.h"
#include "platform/app/App.h"

namespace {

// The Main scene, headless, past its first frames; null with the state skipped when it does
// not come up.
game::Stage* mainScene(benchmark::State& state, const testing_support::TempDir& dir, std::unique_ptr<eng::App>& app) {
    eng::AppOptions o;
    o.engine.headless = true;
    o.engine.storePath = (dir.path() / "s.db").string();
    o.engine.cacheDir = (dir.path() / "cache").string();
    o.engine.seed = 1;
    app = std::make_unique<eng::App>(o);
    if (!app->engine().loadSceneNow("Main")) {
        state.SkipWithError("the Main scene did not load");
        return nullptr;
    }
    for (int i = 0; i < 3; ++i) app->runFrame(1.0 / 60);
    auto* stage = app->engine().world().findOfType<game::Stage>();
    if (!stage) state.SkipWithError("no stage host");
    return stage;
}

void BM_SetStage(benchmark::State& state, const char* code) {
    testing_support::TempDir dir;
    std::unique_ptr<eng::App> app;
    game::Stage* stage = mainScene(state, dir, app);
    if (!stage) return;
    auto& eng = app->engine();
    for (auto _ : state) {
        stage->SetStage(code);
        eng.frame(1.0 / 60);
    }
    if (!eng.world().findPath("Stage/StageA")) state.SkipWithError("the stage was not built");
    state.SetLabel(std::to_string(eng.templates().load(std::string("Prefabs/Stage/") + code)->count()) + " objects");
}
BENCHMARK_CAPTURE(BM_SetStage, Tower06, "Tower/Tower06")->Unit(benchmark::kMicrosecond);
// The largest stages of the world: the two island maps with their fifteen buildings each.
BENCHMARK_CAPTURE(BM_SetStage, Map01, "Map/Map01")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SetStage, Map02, "Map/Map02")->Unit(benchmark::kMicrosecond);

// A steady drawn frame of the stage, headless through SDL's software renderer.
void BM_DrawStage(benchmark::State& state, const char* code) {
    testing_support::TempDir dir;
    std::unique_ptr<eng::App> app;
    game::Stage* stage = mainScene(state, dir, app);
    if (!stage) return;
    stage->SetStage(code);
    for (int i = 0; i < 3; ++i) {
        app->runFrame(1.0 / 60);
        app->draw();
    }
    if (!app->engine().world().findPath("Stage/StageA")) return state.SkipWithError("the stage was not built");
    for (auto _ : state) app->draw();
}
BENCHMARK_CAPTURE(BM_DrawStage, Tower06, "Tower/Tower06")->Unit(benchmark::kMicrosecond);

}  // namespace
