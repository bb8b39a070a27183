/*
 * Replaces the flame's table values at start, once the base has loaded them, with numbers derived
 * from the player's own.
 */
#include "game/combat/EnemyFire.h"

#include "game/combat/Player.h"
#include "game/data/Items.h"
#include "game/data/Wrap.h"
#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(EnemyFire, Enemy);

void EnemyFire::describe(eng::Describe<EnemyFire>& d) {
    d.field("weak_item_id", &EnemyFire::weak_item_id);
}

void EnemyFire::start() {
    Enemy::start();
    Hub* m = mainMgr.get();
    const Player* p = player.get();
    if (!isClick || !m || !p || weak_item_id > item::None) return;
    if (m->itemCount(weak_item_id) >= 1) {
        // Its defence matches the player's strength, so every blow deals exactly 1.
        hp = hp_max = 10;
        str = 1;
        def = p->str;
        // With speed 0 the roll cannot pass the player's share, so the flame does not strike back.
        speed = 0;
        gold = exp = 1;
        luck = wrapMul(5, p->luck);
    } else {
        hp = hp_max = m->max;
        def = speed = m->max;
        // Scales with the player's defence: def 100 gives str 134 and a blow of 34 + 13 - 10 = 37.
        str = truncToInt64(static_cast<double>(p->def) * 1.34);
        gold = exp = 1;
        luck = p->luck;
    }
}

}  // namespace game
