// One frame of the main scene with ten (or eighty) enemies on the stage while the player holds
// on one of them with enough gloves that every frame is an exchange.
#include <benchmark/benchmark.h>

#include <cmath>

#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/hub/MainMgr.h"
#include "platform/app/App.h"
#include "support/MainScene.h"

namespace {

struct Fight {
    testing_support::TempDir dir;
    std::unique_ptr<eng::App> app;
    game::Enemy* target = nullptr;
    std::string error;

    explicit Fight(int enemies = 10) {
        app = bench_support::StartMainScene(dir, error);
        if (!error.empty()) return;
        auto& eng = app->engine();
        auto& world = eng.world();
        eng::Object* stageA = world.find("Stage/StageA");
        if (!stageA) {
            // No stage template yet: a bare stage root of our own.
            eng::Object* host = world.find("Stage");
            if (!host) host = world.create("Stage");
            stageA = world.create("StageA", host);
        }
        for (int i = 0; i < enemies; ++i) {
            eng::Object* e = eng.templates().instantiate("Prefabs/Enemy/Slime", stageA);
            if (!e) {
                error = "Prefabs/Enemy/Slime did not load";
                return;
            }
            e->setName("EnemyBench" + std::to_string(i));
            const float fi = static_cast<float>(i);
            // Ten stand in two rows; more fill the playfield eight to a row.
            if (enemies <= 10)
                e->position = {-3.0f + 1.5f * static_cast<float>(i % 5), -1.0f - 1.6f * static_cast<float>(i / 5), 0};
            else
                e->position = {-3.85f + 1.1f * std::fmod(fi, 8.0f), 6.5f - 1.4f * std::floor(fi / 8.0f), 0};
            if (!target) target = e->get<game::Enemy>();
        }
        app->runFrame(1.0 / 60);  // their first frames
        auto* hub = world.findOfType<game::MainMgr>();
        auto* player = world.findOfType<game::Player>();
        if (!hub || !player || !target) {
            error = "the scene lacks its hub or player";
            return;
        }
        hub->num_item[2] = 13;  // a blow every frame
        player->hp = player->hp_max = 1000000000000LL;
        player->def = 1000000;  // the slimes' blows bounce off
        player->str = 1;
        world.forEach([](eng::Object& o) {
            if (auto* e = o.get<game::Enemy>(); e && e->isClick) e->hp = 1000000000000LL;
        });
        eng::Vec2 at = eng.view().toScreen(*target->gameObject());
        // Where enemies overlap, the one on top is the one held.
        if (eng::Object* top = eng::hitAt(world, eng.view(), at); top && top->get<game::Enemy>())
            target = top->get<game::Enemy>();
        eng.input().press(at);
        app->runFrame(1.0 / 60);
    }
};

// Logic only: the frames of a held finger, each an exchange.
void heldFrames(benchmark::State& state, int enemies, const char* label) {
    Fight f(enemies);
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    auto& eng = f.app->engine();
    const int64_t before = f.target->hp;
    for (auto _ : state) eng.frame(1.0 / 60);
    if (f.target->hp >= before) state.SkipWithError("no exchange took place");
    state.SetLabel(label);
}

void BM_FightFrame(benchmark::State& state) {
    heldFrames(state, 10, "10 enemies, logic only");
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

// Every holdable enemy asks each frame whether the finger is on it.
void BM_FightFrame80Held(benchmark::State& state) {
    heldFrames(state, 80, "80 enemies, a finger held, logic only");
}
BENCHMARK(BM_FightFrame80Held)->Unit(benchmark::kMicrosecond);

void BM_FightFrameDrawn(benchmark::State& state) {
    Fight f;
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    for (auto _ : state) {
        f.app->runFrame(1.0 / 60);
        f.app->draw();
    }
    state.SetLabel("10 enemies, with the headless drawing");
}
BENCHMARK(BM_FightFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
