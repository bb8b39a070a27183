// The idle clock: healing and gold owed for the time away, paid in the first frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "support/HubWorld.h"

namespace {

using testing_support::HubWorld;
constexpr int64_t P = game::MainMgr::kIdleStepTicks;
constexpr int64_t kNow = 638500000000000000LL;

struct IdleState {
    int64_t hp, hp_max, gold, gold_max, target;
    bool dead;
    int crystals, pods, wallets;
    bool operator==(const IdleState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const IdleState& s) {
    return os << "{hp " << s.hp << "/" << s.hp_max << " gold " << s.gold << "/" << s.gold_max << " target " << s.target
              << (s.dead ? " dead" : "") << " crystals " << s.crystals << " pods " << s.pods << " wallets " << s.wallets
              << "}";
}

void put(HubWorld& w, const IdleState& s) {
    auto& p = w.player();
    auto& m = w.hub();
    p.hp = s.hp;
    p.hp_max = s.hp_max;
    p.gold = s.gold;
    p.gold_max = s.gold_max;
    p.isDead = s.dead;
    m.num_item[0] = s.crystals;
    m.num_item[6] = s.pods;
    m.num_item[7] = s.wallets;
    m.setTargetTicks(s.target);
}

IdleState take(HubWorld& w) {
    auto& p = w.player();
    auto& m = w.hub();
    return {p.hp,     p.hp_max,      p.gold,        p.gold_max,   m.targetTicksNow(),
            p.isDead, m.num_item[0], m.num_item[6], m.num_item[7]};
}

TEST(IdleClock, TenSecondsAwayPayTenSteps) {
    HubWorld w;
    w.store().setString("target_ticks", std::to_string(kNow - 100000000));
    w.store().setInt("num_item_0", 1);
    w.store().setString("player_hp", "3");
    w.store().setString("player_hp_max", "1000");
    w.store().flush();
    w.engine->clock().setWallTicks(kNow);
    w.enterMain();  // the first frame loads the save, then the idle clock pays
    EXPECT_EQ(w.player().hp, 13);
    EXPECT_EQ(w.hub().targetTicksNow(), kNow - 100000000 + 10 * P);
    EXPECT_EQ(w.label("Canvas/Panel/CPHeadLeft/Hp"), "13");
}

TEST(IdleClock, FullHealthAndGoldPayOneStepAndRestartTheClockFromNow) {
    HubWorld w;
    w.enterMain();
    w.engine->clock().setWallTicks(kNow);
    put(w, {50, 50, 100, 100, kNow - 3000 * P, false, 2, 3, 2});
    EXPECT_EQ(w.hub().IdleCatchUp(kNow), 1u);
    EXPECT_EQ(take(w), (IdleState{50, 50, 100, 100, kNow + P, false, 2, 3, 2}));
}

TEST(IdleClock, NothingIsPaidWhilePlayIsNotLive) {
    HubWorld w;
    w.enterMain();
    w.hub().num_item[0] = 1;
    w.player().hp_max = 1000;
    w.player().hp = 1;
    w.hub().isActive = false;
    w.engine->clock().setWallTicks(w.hub().targetTicksNow() + 5 * P);
    w.frame();
    EXPECT_EQ(w.player().hp, 1);
    w.hub().isActive = true;
    w.frame();
    EXPECT_EQ(w.player().hp, 6);
}

// The catch-up against the plain step-by-step loop, over states of every kind and absences
// from one tick to weeks: the same steps, the same health, gold, cap and clock.
TEST(IdleClock, CatchUpEqualsTheStepByStepLoop) {
    HubWorld w;
    w.enterMain();
    w.engine->clock().setWallTicks(kNow);
    std::mt19937_64 rng(20240611);
    auto pick = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
    const int64_t kMax = 999999999999999999LL;
    const int64_t kTop = std::numeric_limits<int64_t>::max();
    const int64_t kBottom = std::numeric_limits<int64_t>::min();

    auto anyValue = [&](int64_t around) -> int64_t {
        switch (pick(0, 9)) {
            case 0:
                return 0;
            case 1:
                return around;
            case 2:
                return around - pick(1, 50);
            case 3:
                return around + pick(1, 50);
            case 4:
                return pick(-1000, 1000);
            case 5:
                return pick(0, kMax);
            case 6:
                return kTop - pick(0, 1000);
            case 7:
                return kBottom + pick(0, 1000);
            default:
                return pick(0, around > 0 ? around : 1000);
        }
    };

    uint64_t totalSteps = 0;
    int cases = 0, filled = 0, wrapped = 0;
    for (int i = 0; i < 3000; ++i) {
        IdleState s{};
        const int64_t maxPick = pick(0, 5);
        s.hp_max = maxPick == 0   ? pick(-100, 0)
                   : maxPick == 1 ? pick(1, 200)
                   : maxPick == 2 ? pick(1, 1000000)
                   : maxPick == 3 ? kMax
                   : maxPick == 4 ? kTop - pick(0, 100000000000000000LL)
                                  : pick(1, kMax);
        s.hp = anyValue(s.hp_max);
        s.wallets = static_cast<int>(pick(0, 3) == 0 ? 0 : pick(1, 25));
        const int64_t cap = s.wallets >= 18  ? kMax
                            : s.wallets >= 1 ? static_cast<int64_t>(std::pow(10.0, s.wallets))
                                             : 0;
        s.gold = anyValue(cap);
        s.gold_max = pick(0, 1) ? cap : anyValue(cap);
        s.dead = pick(0, 5) == 0;
        s.crystals = static_cast<int>(pick(0, 2) == 0 ? 0 : pick(0, 4) == 0 ? pick(1, 70) : pick(1, 12));
        s.pods = static_cast<int>(pick(0, 2) == 0 ? 0 : pick(0, 4) == 0 ? pick(1, 2000000000) : pick(1, 50));
        const int64_t span = pick(0, 9) == 0 ? pick(1, 200000) * P : pick(1, 3000) * P;
        s.target = kNow - pick(1, span);

        put(w, s);
        const uint64_t plainSteps = w.hub().IdleCatchUpStepwise(kNow);
        const IdleState plain = take(w);
        put(w, s);
        const uint64_t fastSteps = w.hub().IdleCatchUp(kNow);
        const IdleState fast = take(w);
        ASSERT_EQ(fastSteps, plainSteps) << s;
        ASSERT_EQ(fast, plain) << "from " << s;
        totalSteps += plainSteps;
        ++cases;
        if (plain.target > kNow - 1 && plain.target == kNow + P) ++filled;
        if (plain.hp < 0 && s.hp >= 0) ++wrapped;
    }
    // The sample reaches the interesting places: clocks reset by a full player, values wrapped.
    EXPECT_GT(filled, 100) << cases;
    EXPECT_GT(wrapped, 5) << cases;
    EXPECT_GT(totalSteps, 1000000u);
}

// At the end of the wall clock's range the target stops there: a target that wrapped to the
// far past would always be behind now and the catch-up would never end.
TEST(IdleClock, TheEndOfTheWallClockEndsTheCatchUp) {
    HubWorld w;
    w.enterMain();
    constexpr int64_t kEnd = std::numeric_limits<int64_t>::max();
    w.engine->clock().setWallTicks(kEnd);
    struct Case {
        IdleState from;
        uint64_t steps;
        int64_t hp, gold;
    } cases[] = {
        // Climbing: four steps, the last one reaching past the end.
        {{1, 1000, 0, 0, kEnd - 3 * P - 5, false, 1, 5, 18}, 4, 5, 20},
        // Full: one step, and the clock restarts from now, which is the end.
        {{50, 50, 100, 100, kEnd - 3 * P, false, 1, 1, 2}, 1, 50, 100},
    };
    for (auto& c : cases) {
        put(w, c.from);
        EXPECT_EQ(w.hub().IdleCatchUpStepwise(kEnd), c.steps);
        const IdleState plain = take(w);
        put(w, c.from);
        EXPECT_EQ(w.hub().IdleCatchUp(kEnd), c.steps);
        EXPECT_EQ(take(w), plain);
        EXPECT_EQ(plain.target, kEnd);
        EXPECT_EQ(plain.hp, c.hp);
        EXPECT_EQ(plain.gold, c.gold);
    }
    // The longest absence there is, with nothing to pay: every step owed, in one go.
    put(w, {1, 1000, 0, 0, std::numeric_limits<int64_t>::min(), false, 0, 0, 0});
    const uint64_t gap = std::numeric_limits<uint64_t>::max();
    EXPECT_EQ(w.hub().IdleCatchUp(kEnd), gap / P + (gap % P != 0));
    EXPECT_EQ(w.hub().targetTicksNow(), kEnd);
    EXPECT_EQ(w.player().hp, 1);
}

TEST(IdleClock, TenYearsAwayArePaidInFull) {
    HubWorld w;
    w.enterMain();
    w.engine->clock().setWallTicks(kNow);
    const int64_t away = 10LL * 365 * 24 * 3600 * 10000000;
    const int64_t steps = (away + P - 1) / P;
    // One crystal heals 1 a step (the cap of a hundredth is larger); 5 pods earn 5 under a
    // cap that is never reached.
    put(w, {1, 1000000000000LL, 0, 0, kNow - away, false, 1, 5, 18});
    EXPECT_EQ(w.hub().IdleCatchUp(kNow), static_cast<uint64_t>(steps));
    EXPECT_EQ(w.player().hp, 1 + steps);
    EXPECT_EQ(w.player().gold, 5 * steps);
    EXPECT_EQ(w.player().gold_max, 999999999999999999LL);
    EXPECT_EQ(w.hub().targetTicksNow(), kNow - away + steps * P);

    // Health fills part way: the clock restarts from now at the step that fills both.
    put(w, {1, 1000, 0, 0, kNow - away, false, 1, 5, 2});
    EXPECT_EQ(w.hub().IdleCatchUp(kNow), 999u);  // health is the last to fill
    EXPECT_EQ(take(w), (IdleState{1000, 1000, 100, 100, kNow + P, false, 1, 5, 2}));
}

}  // namespace
