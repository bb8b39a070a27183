#include "platform/time/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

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
    if (!(seconds > 0)) return;
    wallFraction_ += seconds * 1e7;
    const long double whole = std::floor(static_cast<long double>(wallFraction_));
    const long double sum = static_cast<long double>(wall_) + whole;
    if (sum >= static_cast<long double>(std::numeric_limits<int64_t>::max())) {
        wall_ = std::numeric_limits<int64_t>::max();
        wallFraction_ = 0;
        return;
    }
    wall_ = static_cast<int64_t>(sum);
    wallFraction_ -= static_cast<double>(whole);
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
