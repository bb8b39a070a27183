/*
 * Takes one press: the picture changes, the clear amount and code piece are counted, and the panel
 * opens. At creation the hub's records for this stage may turn it on already, which sets the
 * picture but counts nothing.
 */
#include "game/world/PartsSwitch.h"

#include "game/hub/MainMgr.h"

namespace game {

TT_BEHAVIOUR_DERIVED(PartsSwitch, Parts);

void PartsSwitch::describe(eng::Describe<PartsSwitch>& d) {
    d.field("Spr", &PartsSwitch::Spr).field("id", &PartsSwitch::id);
}

void PartsSwitch::awake() {
    Parts::awake();
    if (MainMgr* m = mainMgr.get()) {
        const int s = m->stage_id;
        auto record = [s](const std::vector<int>& r) {
            return s >= 0 && static_cast<size_t>(s) < r.size() ? r[static_cast<size_t>(s)] : 0;
        };
        // A record matters only if this switch contributes to it: with clear_cnt 0 and an empty
        // treasure_str, no record turns it on.
        if ((record(m->is_clear) >= 1 && clear_cnt >= 1) || (record(m->is_treasure) >= 1 && !treasure_str.empty()))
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
