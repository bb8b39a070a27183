#pragma once
// Script lines run on a whole game from a C++ test: every expect in them must hold and every
// line must run, or the test fails with the driver's report.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/App.h"
#include "platform/app/Driver.h"

namespace testing_support {

inline void expectScriptRuns(eng::App& app, const std::string& script) {
    eng::Driver d(app);
    testing::internal::CaptureStdout();
    d.runText(script, "t.tt");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(d.failed(), 0) << out;
    EXPECT_EQ(d.lineErrors(), 0) << script;
}

}  // namespace testing_support
