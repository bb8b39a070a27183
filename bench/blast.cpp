// A bomb's blast on the largest stage of the game's content: every enemy and talking object
// dies at once, the player dies and the game saves; then the frames while they all blink out.
// The argument adds that many slimes to the stage, for a room fuller than any built so far.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/combat/EnemyBakudan.h"
#include "game/combat/Player.h"
#include "game/hub/MainMgr.h"
#include "support/MainScene.h"

namespace {

namespace fs = std::filesystem;

// The stage code whose template has the most objects.
std::string LargestStage(size_t& objects) {
    const fs::path dir = fs::path(TT_CONTENT_DIR) / "Prefabs/Stage";
    std::string best;
    objects = 0;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        const auto j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object() || !j.contains("children") || !j["children"].is_array()) continue;
        if (j["children"].size() > objects) {
            objects = j["children"].size();
            best = fs::relative(e.path(), dir).replace_extension().generic_string();
        }
    }
    return best;
}

struct Blast {
    testing_support::TempDir dir;
    std::unique_ptr<eng::App> app;
    game::MainMgr* hub = nullptr;
    game::Player* player = nullptr;
    game::EnemyBakudan* bomb = nullptr;
    std::string code;
    size_t objects = 0;
    int extra = 0;
    std::string error;

    explicit Blast(int extraEnemies) : extra(extraEnemies) {
        app = bench_support::StartMainScene(dir, error);
        if (!error.empty()) return;
        auto& eng = app->engine();
        hub = eng.world().findOfType<game::MainMgr>();
        player = eng.world().findOfType<game::Player>();
        code = LargestStage(objects);
        if (!hub || !player || code.empty()) {
            error = "no hub, player or stage";
            return;
        }
        Rebuild();
    }

    // The stage built anew with its bomb, the player alive, every object past its first frame.
    void Rebuild() {
        auto& eng = app->engine();
        hub->StageMove(code);
        eng::Object* stageA = eng.world().findPath("Stage/StageA");
        if (!stageA) {
            error = "the stage " + code + " did not build";
            return;
        }
        for (int i = 0; i < extra; ++i)
            if (eng::Object* e = eng.templates().instantiate("Prefabs/Enemy/Slime", stageA)) {
                e->setName("EnemyBench" + std::to_string(i));
                e->position = {-3.0f + 1.5f * static_cast<float>(i % 5), 2.0f - 1.4f * static_cast<float>(i / 5), 0};
            }
        eng::Object* b = eng.templates().instantiate("Prefabs/Enemy/Bomb", stageA);
        if (!b) {
            error = "Prefabs/Enemy/Bomb did not load";
            return;
        }
        b->setName("EnemyBenchBomb");
        bomb = b->get<game::EnemyBakudan>();
        hub->num_item[18] = 0;
        app->runFrame(1.0 / 60);
        app->runFrame(1.0 / 60);
    }
};

void BM_BlastAndSave(benchmark::State& state) {
    Blast b(static_cast<int>(state.range(0)));
    if (!b.error.empty()) return state.SkipWithError(b.error.c_str());
    for (auto _ : state) {
        b.bomb->ExecDead(false);
        state.PauseTiming();
        if (!b.player->isDead || !b.hub->isBomberAll) {
            state.SkipWithError("the bomb did not blow up the stage");
            break;
        }
        b.Rebuild();
        state.ResumeTiming();
    }
    state.SetLabel(b.code + ", " + std::to_string(b.objects + static_cast<size_t>(b.extra) + 1) +
                   " objects: the deaths and the save");
}
BENCHMARK(BM_BlastAndSave)->Arg(0)->Arg(24)->Unit(benchmark::kMicrosecond);

// One drawn frame while everything blinks out; the blast is set off again before the blinking
// ends so that every measured frame has the whole stage blinking.
void BM_BlastFrame(benchmark::State& state) {
    Blast b(static_cast<int>(state.range(0)));
    if (!b.error.empty()) return state.SkipWithError(b.error.c_str());
    int frames = 0;
    for (auto _ : state) {
        if (frames == 0) {
            state.PauseTiming();
            b.Rebuild();
            b.bomb->ExecDead(false);
            state.ResumeTiming();
        }
        b.app->runFrame(1.0 / 60);
        b.app->draw();
        // 27 fixed ticks of 0.02 s are 32 frames at 60 a second.
        frames = (frames + 1) % 30;
    }
    state.SetLabel(b.code + ", " + std::to_string(b.objects + static_cast<size_t>(b.extra) + 1) +
                   " objects, with the headless drawing");
}
BENCHMARK(BM_BlastFrame)->Arg(0)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace
