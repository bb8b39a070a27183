/*
 * Works out in awake whether the switch already stands on, and otherwise lets one tap turn it on,
 * pay its reward and show the panel.
 */
#include "game/world/PartsSwitch.h"

#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(PartsSwitch, Parts);

void PartsSwitch::describe(eng::Describe<PartsSwitch>& d) {
    d.field("Spr", &PartsSwitch::Spr).field("id", &PartsSwitch::id);
}

void PartsSwitch::awake() {
    Parts::awake();
    if (Hub* m = mainMgr.get()) {
        const Progress& p = m->progress();
        // An amount is matched with a cleared stage, a code piece with a shown chest.
        if ((p.stageCleared(p.stage_id) >= 1 && clear_cnt >= 1) ||
            (p.chestShown(p.stage_id) >= 1 && !treasure_str.empty()))
            id = 1;
    }
    SetSprite();
}

void PartsSwitch::SetSprite() {
    ShowTwoPictures(gameObject(), Spr, id);
}

void PartsSwitch::onTap() {
    if (!TapAllowed() || id != 0) return;
    id = 1;
    SetSprite();
    CountSolved(clear_cnt, treasure_str);
    ShowPanel();
}

}  // namespace game
