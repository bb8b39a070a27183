#pragma once
// The options of a headless game on the real content for benchmarks, with its store and sound
// cache in a scratch folder.
#include "../../tests/support/TempDir.h"
#include "game/Game.h"
#include "platform/app/App.h"

namespace bench_support {

inline eng::AppOptions headlessGame(const testing_support::TempDir& dir) {
    eng::AppOptions o;
    o.engine.headless = true;
    o.engine.storePath = (dir.path() / "s.db").string();
    o.engine.cacheDir = (dir.path() / "cache").string();
    o.engine.seed = 1;
    o.engine.language = eng::Language::English;
    o.engine.game = game::info();
    return o;
}

}  // namespace bench_support
