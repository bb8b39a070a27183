#pragma once
// A minimal main scene for the hub's benchmarks: stage host, player and hub on a real engine
// with the real settings store, in a scratch folder.
#include <memory>
#include <string>

#include "../../tests/support/TempDir.h"
#include "game/combat/Player.h"
#include "game/hub/MainMgr.h"
#include "platform/app/Engine.h"

namespace bench_support {

class HubBench {
public:
    HubBench() {
        dir_.write("content/Scenes/Main.json", R"({"objects": [
            {"name": "Stage", "behaviours": [{"class": "Stage"}]},
            {"name": "Player", "behaviours": [{"class": "Player"}]},
            {"name": "MainMgr", "behaviours": [{"class": "MainMgr"}]}]})");
        dir_.write("content/Prefabs/Stage/House/House01.json", R"({"name": "House01",
            "behaviours": [{"class": "StageA", "stage_id": 0, "stage_code": "House/House01"}]})");
        engine_ = std::make_unique<eng::Engine>(dir_.engineOptions());
        engine_->loadSceneNow("Main");
        engine_->frame(1.0 / 60);
    }
    ~HubBench() { engine_.reset(); }
    bool ok() const { return engine_ && engine_->world().findOfType<game::MainMgr>(); }
    eng::Engine& engine() { return *engine_; }
    game::MainMgr& hub() { return *engine_->world().findOfType<game::MainMgr>(); }
    game::Player& player() { return *engine_->world().findOfType<game::Player>(); }

private:
    testing_support::TempDir dir_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace bench_support
