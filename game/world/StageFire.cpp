#include "game/world/StageFire.h"

#include <algorithm>

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/data/Wrap.h"
#include "game/progress/Hub.h"
#include "game/world/StageRules.h"

namespace game {

TT_BEHAVIOUR(StageFire);

void StageFire::describe(eng::Describe<StageFire>& d) {
    d.field("alert", &StageFire::alert)
        .field("alertJ", &StageFire::alertJ)
        .field("item_id", &StageFire::item_id)
        .field("flag", &StageFire::flag)
        .field("flag_on", &StageFire::flag_on)
        .field("mainMgr", &StageFire::mainMgr)
        .field("player", &StageFire::player)
        .field("timer", &StageFire::timer);
}

int64_t StageFire::BurnDamage(int64_t hp_max, int old) {
    const int q = old / 6;
    // At least 1: below 100 maximum health a hundredth is nothing, and a hazard must still bite.
    return wrapMul(std::max<int64_t>(hp_max / 100, 1), std::min(q, 99) + 1);
}

void StageFire::awake() {
    FindHubAndPlayer(mainMgr, player);
}

void StageFire::start() {
    Hub* m = mainMgr.get();
    if (!m) return;
    m->RefreshHeadLeftMessage(DisplayJapanese() ? alertJ : alert);
    if (flag_on > 0) SetFlag(m, flag_on, 1);
}

bool StageFire::Burns() const {
    const Hub* m = mainMgr.get();
    return (item_id >= 1 && ItemCount(m, item_id) == 0) || (flag >= 1 && !FlagSet(m, flag));
}

void StageFire::fixedUpdate() {
    Player* p = player.get();
    Hub* m = mainMgr.get();
    if (!p || !m || p->isDead || !Burns()) return;
    const int old = timer;
    timer = old + 1;
    // Out of play the clock runs on without burning; the first burn after it makes up for it.
    if (!m->isActive || timer < 1) return;
    timer = old % 6 - 5;
    p->SetDamage(3);
    p->hp = wrapSub(p->hp, BurnDamage(p->hp_max, old));
    if (p->hp <= 0)
        p->ExecDead();
    else
        Sound::PlaySe("se_damage", 6);
    p->RefreshTextParams();
}

}  // namespace game
