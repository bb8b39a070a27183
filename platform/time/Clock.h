#pragma once
// Game time, the fixed tick, the wall clock and random numbers.
#include <cstdint>
#include <random>

#include "platform/time/Uniform.h"

namespace eng {

class Clock {
public:
    static constexpr double kFixedStep = 0.02;
    // At most this many fixed ticks are run in one frame; the rest of a stall is dropped so a
    // slow frame never makes the next one slower.
    static constexpr int kMaxFixedPerFrame = 10;

    double deltaTime() const { return delta_; }
    double time() const { return time_; }
    uint64_t fixedTicks() const { return fixedTicks_; }
    uint64_t frames() const { return frames_; }

    // Local wall-clock time in ticks of 100 ns since 0001-01-01.
    int64_t wallTicks() const { return wall_; }
    void setWallTicks(int64_t t) {
        wall_ = t;
        wallFraction_ = 0;
    }
    // Headless, the wall clock moves with game time; the part of a tick left over is kept, so
    // sixty frames of 1/60 s move it by exactly one second. It never runs backwards, and it
    // stops at the last tick it can hold rather than wrapping round to year 1.
    void advanceWall(double seconds);
    static int64_t realLocalTicks();

    // Begins a frame of dt seconds; returns how many fixed ticks are due.
    int beginFrame(double dt);
    void countFixedTick() { ++fixedTicks_; }

private:
    double delta_ = 1.0 / 60;
    double time_ = 0;
    double accumulator_ = 0;
    uint64_t fixedTicks_ = 0;
    uint64_t frames_ = 0;
    int64_t wall_ = 0;
    double wallFraction_ = 0;
};

class Random {
public:
    // Seeds every generator; without a seed, from the clock.
    void seed(uint64_t s) {
        seed_ = s;
        seeded_ = true;
        gen_.seed(s);
    }
    void seedFromClock();
    // Uniform in [0, 1], both ends included.
    float value() { return uniformInt<uint32_t>(gen_, 0, 0xFFFFFF) / float(0xFFFFFF); }
    // An integer generator of its own, seeded from the clock (or from the seed, repeatably).
    std::mt19937 makeGenerator();

private:
    std::mt19937_64 gen_{1};
    uint64_t seed_ = 1;
    bool seeded_ = false;
    uint64_t made_ = 0;
};

}  // namespace eng
