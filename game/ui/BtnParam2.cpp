/*
 * Overwrites the player's level, experience, statistics and shop prices in memory; the tap itself
 * saves nothing, and without a player it does nothing.
 */
#include "game/ui/BtnParam2.h"

#include "game/combat/Player.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BtnParam2, DevBtn);

void BtnParam2::onTap() {
    Player* p = player.get();
    if (!p) return;
    p->level = 1;
    p->exp = 10;
    p->hp = 10;
    p->hp_max = 10;
    p->str = p->def = p->speed = p->luck = 5;
    p->hp_price = p->str_price = p->def_price = p->speed_price = p->luck_price = 100;
}

}  // namespace game
