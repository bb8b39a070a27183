#pragma once
// A minimal main scene for the hub's benchmarks: stage host, player and hub on a real engine
// with the real settings store, in a scratch folder under /tmp.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/combat/Player.h"
#include "game/hub/MainMgr.h"
#include "platform/app/Engine.h"

namespace bench_support {

class HubBench {
public:
    HubBench() {
        std::string tmpl = "/tmp/tt-bench-hub-XXXXXX";
        if (!mkdtemp(tmpl.data())) return;
        dir_ = tmpl;
        write("content/Scenes/Main.json", R"({"objects": [
            {"name": "Stage", "behaviours": [{"class": "Stage"}]},
            {"name": "Player", "behaviours": [{"class": "Player"}]},
            {"name": "MainMgr", "behaviours": [{"class": "MainMgr"}]}]})");
        write("content/Prefabs/Stage/House/House01.json", R"({"name": "House01",
            "behaviours": [{"class": "StageA", "stage_id": 0, "stage_code": "House/House01"}]})");
        eng::EngineOptions o;
        o.contentDir = (dir_ / "content").string();
        o.headless = true;
        o.storePath = (dir_ / "s.db").string();
        o.seed = 1;
        engine_ = std::make_unique<eng::Engine>(o);
        engine_->loadSceneNow("Main");
        engine_->frame(1.0 / 60);
    }
    ~HubBench() {
        engine_.reset();
        eng::Engine::runResets();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    bool ok() const { return engine_ && engine_->world().findOfType<game::MainMgr>(); }
    eng::Engine& engine() { return *engine_; }
    game::MainMgr& hub() { return *engine_->world().findOfType<game::MainMgr>(); }
    game::Player& player() { return *engine_->world().findOfType<game::Player>(); }

private:
    void write(const std::string& rel, const std::string& text) {
        auto p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    std::filesystem::path dir_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace bench_support
