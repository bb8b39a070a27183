// The menus and fades of the main scene, drawn by the headless renderer: opening the item
// menu, a frame with it open, a stage move through black frame by frame, and a purchase
// with the save that follows it at the next stage move.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "../tests/support/TempDir.h"
#include "game/combat/Player.h"
#include "game/hub/MainMgr.h"
#include "game/ui/BtnMShopBuy.h"
#include "platform/app/App.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct MainScene {
    testing_support::TempDir dir;
    std::unique_ptr<eng::App> app;
    game::MainMgr* hub = nullptr;
    game::Player* player = nullptr;

    MainScene() {
        eng::AppOptions o;
        o.engine.headless = true;
        o.engine.storePath = (dir.path() / "s.db").string();
        o.engine.seed = 1;
        o.engine.language = eng::Language::English;
        app = std::make_unique<eng::App>(o);
        if (!app->engine().loadSceneNow("Main")) return;
        for (int i = 0; i < 3; ++i) step();
        hub = app->engine().world().findOfType<game::MainMgr>();
        player = app->engine().world().findOfType<game::Player>();
        // Every cell of the item menu has something to show.
        if (hub)
            for (auto& n : hub->num_item) n = 1;
    }
    bool ok() const { return hub && player; }
    void step() {
        app->runFrame(kFrame);
        app->draw();
    }
};

void BM_OpenItemMenu(benchmark::State& state) {
    MainScene s;
    if (!s.ok()) return state.SkipWithError("the Main scene did not load");
    for (auto _ : state) {
        state.PauseTiming();
        s.hub->ShowMMain();
        s.step();  // frees the last copy
        state.ResumeTiming();
        s.hub->ShowMItem();
        s.step();  // the cells' first frame, drawn
    }
    if (!s.app->engine().world().find("MItem")) state.SkipWithError("the item menu did not open");
    state.SetLabel("81 cells, copy and first frame with drawing");
}
BENCHMARK(BM_OpenItemMenu)->Unit(benchmark::kMicrosecond);

void BM_FrameWithItemMenu(benchmark::State& state) {
    MainScene s;
    if (!s.ok()) return state.SkipWithError("the Main scene did not load");
    s.hub->ShowMItem();
    s.step();
    for (auto _ : state) s.step();
    state.SetLabel("81 cells shown, with drawing");
}
BENCHMARK(BM_FrameWithItemMenu)->Unit(benchmark::kMicrosecond);

// One move with fades on: 21 fixed ticks from the move to live play, one tick a frame, each
// frame drawn. The counter is the slowest frame of all moves.
void BM_StageMoveWithFades(benchmark::State& state) {
    MainScene s;
    if (!s.ok()) return state.SkipWithError("the Main scene did not load");
    s.hub->isMoveFade = true;
    double slowest = 0;
    int slowestAt = 0;
    std::vector<double> total(21, 0);
    std::vector<double> all;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        s.hub->StageMove(s.hub->stage_code);
        for (int i = 0; i < 21; ++i) {
            const auto t0 = Clock::now();
            s.app->runFrame(eng::Clock::kFixedStep);
            s.app->draw();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            total[i] += ms;
            all.push_back(ms);
            if (ms > slowest) {
                slowest = ms;
                slowestAt = i + 1;
            }
        }
        if (!s.hub->isActive) return state.SkipWithError("play was not live after 21 ticks");
    }
    state.counters["max_frame_ms"] = slowest;
    state.counters["max_at_tick"] = slowestAt;
    std::sort(all.begin(), all.end());
    if (!all.empty()) state.counters["p99_frame_ms"] = all[all.size() * 99 / 100];
    // The build tick (the 10th) on average, the heaviest of the move.
    state.counters["tick10_mean_ms"] = total[9] / static_cast<double>(state.iterations());
    state.SetLabel("21 drawn frames a move");
}
BENCHMARK(BM_StageMoveWithFades)->Unit(benchmark::kMillisecond);

// A single purchase in the open shop, then the save that writes it.
void BM_PurchaseAndSave(benchmark::State& state) {
    MainScene s;
    if (!s.ok()) return state.SkipWithError("the Main scene did not load");
    s.hub->ShowMShop();
    s.step();
    eng::Object* btn = s.app->engine().world().findPath("MShop/BuyStr");
    auto* buy = btn ? btn->get<game::BtnMShopBuy>() : nullptr;
    if (!buy) return state.SkipWithError("no strength button in the shop");
    for (auto _ : state) {
        s.player->gold = 1000;
        s.player->str_price = 100;
        buy->onTap();
        s.hub->SavePlayerPrefs();
    }
    if (s.player->gold != 900) state.SkipWithError("nothing was bought");
    state.SetLabel("purchase, labels and the whole save");
}
BENCHMARK(BM_PurchaseAndSave)->Unit(benchmark::kMicrosecond);

}  // namespace
