// The idle clock's catch-up. A player back after a long absence is owed one step per
// 1.0000001 s; paying them one by one would cost a frame of seconds after a year away, so
// the steps are paid in runs: while health stays below its maximum (or gold below its cap)
// every step adds the same amount, and a run of them is one multiplication. Only the steps
// where a value reaches its cap (or wraps) are paid one at a time, through the player's own
// step functions, so the result is the same as the plain loop's.
#include "game/hub/IdleClock.h"

#include <limits>

#include "game/combat/Player.h"
#include "game/data/Items.h"
#include "game/data/Tool.h"
#include "game/hub/MainMgr.h"
#include "platform/app/Engine.h"

namespace game {

namespace {

constexpr uint64_t kForever = std::numeric_limits<uint64_t>::max();

// The idle clock stops at the end of the wall clock's range: a target that wrapped would
// fall behind "now" again and the catch-up would never end.
int64_t laterTicks(int64_t ticks, __int128 add) {
    const __int128 sum = static_cast<__int128>(ticks) + add;
    return sum > std::numeric_limits<int64_t>::max() ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(sum);
}

// Steps of x -> min(x + d, cap) (d >= 1, 64-bit wrap) that are plain additions ending
// strictly below cap. kForever when x is already a fixed point of the step.
uint64_t additionRun(int64_t x, int64_t d, int64_t cap) {
    if (x < cap) {
        const __int128 room = static_cast<__int128>(cap) - 1 - x;  // >= 0
        const __int128 n = room / d;
        return n > static_cast<__int128>(kForever - 1) ? kForever - 1 : static_cast<uint64_t>(n);
    }
    if (x == cap && cap <= std::numeric_limits<int64_t>::max() - d) return kForever;
    return 0;  // above the cap, or about to wrap: one exact step
}

}  // namespace

IdleClock::IdleClock(Player& player, const MainMgr& hub, int64_t& targetTicks)
    : player_(player), hub_(hub), targetTicks(targetTicks) {}

uint64_t IdleClock::CatchUpStepwise(int64_t now) {
    Player* p = &player_;
    if (!(targetTicks < now)) return 0;
    uint64_t steps = 0;
    do {
        p->EnergyCrystal();
        p->GoldPod();
        ++steps;
        if (p->hp >= p->hp_max && p->gold >= p->gold_max) targetTicks = eng::engine().clock().wallTicks();
        targetTicks = laterTicks(targetTicks, MainMgr::kIdleStepTicks);
    } while (targetTicks < now);
    return steps;
}

uint64_t IdleClock::CatchUp(int64_t now) {
    Player* p = &player_;
    if (!(targetTicks < now)) return 0;

    // Nothing a step does changes these: items, maximum health and death stay put.
    const int crystals = hub_.itemCount(item::EnergyCrystal);
    const int pods = hub_.itemCount(item::GoldPod);
    const int wallets = hub_.itemCount(item::Wallet);
    const bool heals = !p->isDead && crystals >= 1;
    const bool earns = !p->isDead && pods >= 1;
    int64_t heal = 0;
    if (heals) {
        heal = Tool::GetParamEnergyCrystal(crystals, p->hp_max);
        if (heal < 2) heal = 1;
    }
    const int64_t income = pods;
    const int64_t cap = wallets >= 1 ? Tool::GetMaxWallet(wallets) : 0;

    uint64_t paid = 0;
    auto full = [&] { return p->hp >= p->hp_max && p->gold >= p->gold_max; };
    auto advance = [&](uint64_t steps) {
        targetTicks = laterTicks(targetTicks, static_cast<__int128>(steps) * MainMgr::kIdleStepTicks);
        paid += steps;
    };
    // One step through the player's own rules.
    auto exactStep = [&] {
        p->EnergyCrystal();
        p->GoldPod();
        if (full()) targetTicks = eng::engine().clock().wallTicks();
        advance(1);
    };

    while (targetTicks < now) {
        // Steps still owed if neither value fills up: ceil((now - targetTicks) / period).
        const uint64_t gap = static_cast<uint64_t>(now) - static_cast<uint64_t>(targetTicks);
        const uint64_t owed = gap / MainMgr::kIdleStepTicks + (gap % MainMgr::kIdleStepTicks != 0 ? 1 : 0);

        const uint64_t hpRun = heals ? additionRun(p->hp, heal, p->hp_max) : kForever;
        const uint64_t goldRun = earns ? additionRun(p->gold, income, cap) : kForever;
        if (hpRun == kForever && goldRun == kForever) {
            // Neither value moves any more: one step decides whether the clock is reset;
            // if it is not, every further step repeats that one exactly.
            exactStep();
            if (!full() && targetTicks < now) advance(owed - 1);
            continue;
        }
        uint64_t run = hpRun < goldRun ? hpRun : goldRun;
        if (run > owed) run = owed;
        if (run == 0) {
            exactStep();
            continue;
        }
        // Every step of the run leaves health below its maximum or gold below its cap, so
        // none of them resets the clock.
        // A value resting at its cap stays there; only one still climbing moves.
        if (hpRun != kForever) p->hp = static_cast<int64_t>(p->hp + static_cast<__int128>(run) * heal);
        if (earns) {
            if (goldRun != kForever) p->gold = static_cast<int64_t>(p->gold + static_cast<__int128>(run) * income);
            p->gold_max = cap;
        }
        advance(run);
    }
    return paid;
}

}  // namespace game
