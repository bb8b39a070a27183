#include "platform/time/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace eng {

int64_t Clock::realLocalTicks() {
    using namespace std::chrono;
    auto now = system_clock::now();
    int64_t unix100ns = duration_cast<duration<int64_t, std::ratio<1, 10000000>>>(now.time_since_epoch()).count();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    int64_t offset = static_cast<int64_t>(local.tm_gmtoff) * 10000000;
    constexpr int64_t kEpochTicks = 621355968000000000;  // 1970-01-01 in ticks since 0001-01-01
    return kEpochTicks + unix100ns + offset;
}

void Clock::advanceWall(double seconds) {
    if (!(seconds > 0)) return;  // nothing, backwards, or not a number
    // A millionth of a tick of slack: sixty steps of 1/60 s add up to 9999999.999... ticks.
    const double ticks = wallFraction_ + seconds * 1e7 + 1e-6;
    // A double of 2^63 ticks or more does not even convert; a sum past the end stops there.
    const bool converts = ticks < 9223372036854775808.0;
    const int64_t whole = converts ? static_cast<int64_t>(ticks) : 0;
    if (!converts || __builtin_add_overflow(wall_, whole, &wall_)) {
        wall_ = INT64_MAX;
        wallFraction_ = 0;
        return;
    }
    wallFraction_ = ticks - 1e-6 - static_cast<double>(whole);
}

int Clock::beginFrame(double dt) {
    if (!(dt > 0)) dt = 0;
    delta_ = dt;
    time_ += dt;
    ++frames_;
    accumulator_ += dt;
    // The dropped rest of a stall leaves less than a tick behind, however long the stall.
    const double dueTicks = std::floor(accumulator_ / kFixedStep + 1e-9);
    accumulator_ -= dueTicks * kFixedStep;
    if (!(accumulator_ >= 0) || accumulator_ >= kFixedStep) accumulator_ = 0;
    return dueTicks > kMaxFixedPerFrame ? kMaxFixedPerFrame : static_cast<int>(dueTicks);
}

void Random::seedFromClock() {
    uint64_t s = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    seed_ = s;
    seeded_ = false;
    gen_.seed(s);
}

std::mt19937 Random::makeGenerator() {
    if (seeded_) return std::mt19937(static_cast<uint32_t>(seed_ * 7919 + ++made_));
    return std::mt19937(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) + ++made_);
}

}  // namespace eng
