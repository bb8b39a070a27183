#pragma once
// The idle clock's catch-up: the healing and gold owed to a player for the time the game was
// away or the frame was late, paid on the player and the hub's clock target.
#include <cstdint>

namespace game {

class MainMgr;
class Player;

class IdleClock {
public:
    // Pays on `player`, with the items `hub` holds, moving `targetTicks` on.
    IdleClock(Player& player, const MainMgr& hub, int64_t& targetTicks);

    // Pays every idle step owed up to `now` (the frame's tick count) and returns how many.
    // Steps are paid in bulk while their effect on the player stays the same, so a long
    // absence costs a handful of operations; the result equals paying them one at a time.
    uint64_t CatchUp(int64_t now);
    // The same steps paid one at a time through the player's own rules: the yardstick.
    uint64_t CatchUpStepwise(int64_t now);

private:
    Player& player_;
    const MainMgr& hub_;
    int64_t& targetTicks;
};

}  // namespace game
