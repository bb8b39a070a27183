#pragma once
// The game's own main scene, headless, on a scratch store: the first frames have run, so the
// hub has built the saved stage. `error` says what went wrong when the app is unusable.
#include <memory>
#include <string>

#include "GameOptions.h"

namespace bench_support {

inline std::unique_ptr<eng::App> StartMainScene(const testing_support::TempDir& dir, std::string& error) {
    auto app = std::make_unique<eng::App>(headlessGame(dir));
    if (!app->engine().loadSceneNow("Main")) {
        error = "the Main scene did not load";
        return app;
    }
    for (int i = 0; i < 3; ++i) app->runFrame(1.0 / 60);
    return app;
}

}  // namespace bench_support
