// The headless wall clock: exact over many frames, and total over the whole range it holds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/time/Clock.h"

namespace {

TEST(WallClock, KeepsTickFractionsAndStopsAtItsEnd) {
    eng::Clock c;
    c.setWallTicks(0);
    for (int i = 0; i < 60; ++i) c.advanceWall(1.0 / 60);
    EXPECT_EQ(c.wallTicks(), 10000000);

    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int64_t from;
        double seconds;
        int64_t want;
    } cases[] = {
        {"a second and a half", 5, 1.5, 15000005},      {"ten ticks from the end", kMax - 5, 1e-6, kMax},
        {"a step no tick count holds", 0, 1e300, kMax}, {"forever", -7, inf, kMax},
        {"at the end already", kMax, 1.0, kMax},        {"backwards", 5, -1.0, 5},
        {"not a number", 5, std::nan(""), 5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        c.setWallTicks(k.from);
        c.advanceWall(k.seconds);
        EXPECT_EQ(c.wallTicks(), k.want);
        c.advanceWall(1e-7);  // the clock goes on normally (or stays at its end)
        EXPECT_EQ(c.wallTicks(), k.want == kMax ? kMax : k.want + 1);
    }
}

}  // namespace
