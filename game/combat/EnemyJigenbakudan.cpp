#include "game/combat/EnemyJigenbakudan.h"

#include "game/combat/Player.h"
#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(EnemyJigenbakudan, Enemy);

void EnemyJigenbakudan::describe(eng::Describe<EnemyJigenbakudan>& d) {
    d.field("Spr", &EnemyJigenbakudan::Spr).field("id", &EnemyJigenbakudan::id);
}

void EnemyJigenbakudan::awake() {
    Enemy::awake();
    SetSprite();
}

void EnemyJigenbakudan::SetSprite() {
    // A count outside the pictures keeps the picture shown.
    if (id >= 0 && static_cast<size_t>(id) < kPictures && !Spr[static_cast<size_t>(id)].empty())
        if (eng::Object* o = gameObject()) {
            if (!o->sprite) o->sprite = std::make_unique<eng::Sprite>();
            o->sprite->image = Spr[static_cast<size_t>(id)];
        }
}

void EnemyJigenbakudan::start() {
    Enemy::start();
    const Hub* m = mainMgr.get();
    if (!m) return;
    // Its health stays the table's, so no blow gets past its defence.
    speed = 1;
    hp = m->max;
    str = 1;
    def = m->max;
    luck = m->max;
}

void EnemyJigenbakudan::update() {
    Enemy::update();
    // The right panel's copy shows the bomb; it does not count.
    if (!isClick || isDead) return;
    Hub* m = mainMgr.get();
    const Player* p = player.get();
    if (!m || !p || p->isDead || !m->isActive || !m->isEnemyAttack) return;
    id -= 1;
    SetSprite();
    m->isEnemyAttack = false;
    if (id <= 0) m->EnemyDestroyAll();
}

}  // namespace game
