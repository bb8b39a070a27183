#pragma once
// Runs driver lines on a game from a test: every expect in them must hold and every line must run.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/App.h"
#include "platform/app/Driver.h"

namespace testing_support {

// A headless game on the game's own content as the driver's scripts run it: seeded, with the
// scripted advertising service, its save at storePath and rendered sounds in cacheDir ("none"
// keeps none).
inline eng::AppOptions scriptedGame(const std::string& storePath, const std::string& cacheDir,
                                    eng::Language language = eng::Language::English) {
    eng::AppOptions o;
    o.engine.storePath = storePath;
    o.engine.cacheDir = cacheDir;
    o.engine.headless = true;
    o.engine.language = language;
    o.engine.seed = 1;
    o.engine.ads = "scripted";
    return o;
}

inline void runScript(eng::App& app, const std::string& script) {
    eng::Driver d(app);
    testing::internal::CaptureStdout();
    d.runText(script, "t.tt");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(d.failed(), 0) << out;
    EXPECT_EQ(d.lineErrors(), 0) << script;
}

}  // namespace testing_support
