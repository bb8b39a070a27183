// A player's start on the desktop with a save of a game well under way: the store opened and
// its backup made (three kept, the oldest dropped), then, in a window, the first drawn frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/Game.h"
#include "platform/app/App.h"
#include "platform/store/Store.h"
#include "support/GameOptions.h"

namespace {

// As many keys as the game's save, mostly integers, some long numbers as text.
void writeSave(const std::string& path) {
    auto store = eng::Store::open(path, nullptr);
    for (int i = 0; i < 2010; ++i) {
        const std::string key = "key_" + std::to_string(i);
        if (i % 10 == 0)
            store->setString(key, std::to_string(12345678900LL + i));
        else
            store->setInt(key, i);
    }
    store->flush();
}

// Store::open alone: the integrity check, the load and the backup of every start.
void BM_StoreOpenWithBackup(benchmark::State& state) {
    testing_support::TempDir dir;
    const std::string path = (dir.path() / "s.db").string();
    writeSave(path);
    for (auto _ : state) {
        auto store = eng::Store::open(path, nullptr);
        benchmark::DoNotOptimize(store->size());
    }
}
BENCHMARK(BM_StoreOpenWithBackup)->Unit(benchmark::kMillisecond)->Iterations(50);

// The game in a window with its files in dir. Needs an X server (a real display, or Xvfb);
// without one there is nothing to measure, and the benchmark says so.
bool windowGame(benchmark::State& state, const testing_support::TempDir& dir, eng::AppOptions& o) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no X server (DISPLAY is unset); run under Xvfb to measure");
        return false;
    }
    o = bench_support::headlessGame(dir);
    o.engine.headless = false;
    o.engine.ads = "none";
    o.windowSettings = (dir.path() / "window.json").string();
    return true;
}

void BM_FirstFrameWindowSavedGame(benchmark::State& state) {
    testing_support::TempDir dir;
    eng::AppOptions o;
    if (!windowGame(state, dir, o)) return;
    writeSave(o.engine.storePath);
    for (auto _ : state) {
        auto app = std::make_unique<eng::App>(o);
        if (!app->engine().loadSceneNow(o.engine.game.firstScene)) return state.SkipWithError("no first scene");
        app->windowFrame();
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrameWindowSavedGame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Closing the window as a player does, in the main scene: the game's closing steps (its save)
// and the window going, which is what the player waits for. What the program does after that
// (the sound device and SDL going) is the counter `after_window_ms`.
void BM_CloseWindowMainScene(benchmark::State& state) {
    testing_support::TempDir dir;
    eng::AppOptions o;
    if (!windowGame(state, dir, o)) return;
    double after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<eng::App>(o);
        if (!app->engine().loadSceneNow("Main")) return state.SkipWithError("no main scene");
        for (int i = 0; i < 3; ++i) app->windowFrame();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        state.ResumeTiming();
        app->windowFrame();
        app->closeWindow();
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        app.reset();
        after += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
    }
    state.counters["after_window_ms"] = after / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CloseWindowMainScene)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
