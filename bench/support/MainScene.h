#pragma once
// The game's own main scene, headless, on a scratch store: the first frames have run, so the
// hub has built the saved stage. `error` says what went wrong when the app is unusable.
#include <memory>
#include <string>

#include "../../tests/support/TempDir.h"
#include "platform/app/App.h"

namespace bench_support {

inline std::unique_ptr<eng::App> StartMainScene(const testing_support::TempDir& dir, std::string& error) {
    eng::AppOptions o;
    o.engine.headless = true;
    o.engine.storePath = (dir.path() / "s.db").string();
    o.engine.cacheDir = (dir.path() / "cache").string();
    o.engine.seed = 1;
    o.engine.language = eng::Language::English;
    auto app = std::make_unique<eng::App>(o);
    if (!app->engine().loadSceneNow("Main")) {
        error = "the Main scene did not load";
        return app;
    }
    for (int i = 0; i < 3; ++i) app->runFrame(1.0 / 60);
    return app;
}

}  // namespace bench_support
