// Start-up and shut-down as a player or a script meets them: from nothing to the first drawn
// frame of the first scene, headless and in a window, and the end of a headless script run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "game/Game.h"
#include "platform/app/App.h"
#include "platform/app/Driver.h"
#include "support/GameOptions.h"

extern char** environ;

namespace {

eng::AppOptions startOptions(const testing_support::TempDir& dir, bool headless) {
    eng::AppOptions o = bench_support::headlessGame(dir);
    o.engine.headless = headless;
    return o;
}

// App made, first scene loaded, one frame run and drawn. The App's end is not timed. The
// sound cache is warm after the first start (a player's every start but the first), unless
// it is switched off.
void firstFrame(benchmark::State& state, bool headless, bool cache = true, const char* scene = nullptr) {
    testing_support::TempDir dir;
    for (auto _ : state) {
        eng::AppOptions o = startOptions(dir, headless);
        if (!cache) o.engine.cacheDir = "none";
        auto app = std::make_unique<eng::App>(o);
        if (!app->engine().loadSceneNow(scene ? scene : app->options().engine.game.firstScene))
            return state.SkipWithError("no first scene");
        app->runFrame(1.0 / 60);
        app->draw();
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}

void BM_FirstFrameHeadless(benchmark::State& state) {
    firstFrame(state, true);
}
BENCHMARK(BM_FirstFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(20);

// The main scene as the first one, as a continue from the title's tap gives it: the hub, every
// panel, the saved stage and every sound of the game.
void BM_FirstFrameMainHeadless(benchmark::State& state) {
    firstFrame(state, true, true, "Main");
}
BENCHMARK(BM_FirstFrameMainHeadless)->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_FirstFrameMainHeadlessNoCache(benchmark::State& state) {
    firstFrame(state, true, false, "Main");
}
BENCHMARK(BM_FirstFrameMainHeadlessNoCache)->Unit(benchmark::kMillisecond)->Iterations(20);

// Every sound rendered at start, as on the very first start.
void BM_FirstFrameHeadlessNoCache(benchmark::State& state) {
    firstFrame(state, true, false);
}
BENCHMARK(BM_FirstFrameHeadlessNoCache)->Unit(benchmark::kMillisecond)->Iterations(20);

// Needs an X server (a real display, or Xvfb); without one there is nothing to measure.
void BM_FirstFrameWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return state.SkipWithError("no X server (DISPLAY is unset); run under Xvfb to measure");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no X server answers on DISPLAY");
    SDL_Quit();
    firstFrame(state, false);
}
BENCHMARK(BM_FirstFrameWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// The end of a headless script run: the App going away after its script, as the program's
// exit does it.
void BM_ScriptRunExit(benchmark::State& state) {
    testing_support::TempDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto app = std::make_unique<eng::App>(startOptions(dir, true));
            eng::Driver driver(*app);
            std::streambuf* old = std::cout.rdbuf(nullptr);
            driver.runText("scene Main\nframes 2\n", "bench.tt");
            std::cout.rdbuf(old);
            state.ResumeTiming();
            app.reset();
        }
    }
}
BENCHMARK(BM_ScriptRunExit)->Unit(benchmark::kMillisecond)->Iterations(20);

#ifdef TT_TAPTOWER_EXE
// The whole program run on a two-line script: process start, first scene, two frames, exit.
void BM_ScriptRunProcess(benchmark::State& state) {
    testing_support::TempDir dir;
    dir.write("run.tt", "scene Main\nframes 2\n");
    std::string script = (dir.path() / "run.tt").string(), store = (dir.path() / "s.db").string();
    std::string cache = (dir.path() / "cache").string();
    for (auto _ : state) {
        const char* argv[] = {TT_TAPTOWER_EXE, "--script",    script.c_str(), "--store", store.c_str(),
                              "--cache",       cache.c_str(), "--seed",       "1",       nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawn(&pid, TT_TAPTOWER_EXE, &fa, nullptr, const_cast<char**>(argv), environ) != 0)
            return state.SkipWithError("the program could not be started");
        posix_spawn_file_actions_destroy(&fa);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return state.SkipWithError("the script run failed");
    }
}
BENCHMARK(BM_ScriptRunProcess)->Unit(benchmark::kMillisecond)->Iterations(20);
#endif

}  // namespace
