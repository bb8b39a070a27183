#include "game/combat/EnemyBakudan.h"

#include "game/data/Items.h"
#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(EnemyBakudan, Enemy);

void EnemyBakudan::describe(eng::Describe<EnemyBakudan>& d) {
    d.field("isImitation", &EnemyBakudan::isImitation);
}

void EnemyBakudan::SetImitation() {
    Enemy::SetImitation();
    isImitation = true;
}

void EnemyBakudan::ExecDead(bool isBomb) {
    if (isDead) return;
    Hub* m = mainMgr.get();
    const bool unsafe = !m || m->itemCount(item::RoundCrystal) < 1;
    // An unsafe bomb counts for nothing towards clearing and the chest.
    Enemy::ExecDead(isBomb || unsafe);
    // The panel's copy dies with the bomb it shows; only the real one blows up.
    if (unsafe && !isImitation && m) m->EnemyDestroyAll();
}

}  // namespace game
