#include "game/ui/MItemItem.h"

#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(MItemItem);

void MItemItem::describe(eng::Describe<MItemItem>& d) {
    d.field("item_id", &MItemItem::item_id).field("mainMgr", &MItemItem::mainMgr);
}

int MItemItem::held() const {
    const Hub* m = mainMgr.get();
    return m ? m->progress().item(item_id) : 0;
}

void MItemItem::start() {
    mainMgr = eng::engine().world().findOfType<Hub>();
    eng::Object* o = gameObject();
    const int n = held();
    if (o->sprite) o->sprite->enabled = n > 0;
    // A stack shows how many at the cell's corner; one item, or none, shows no count.
    if (eng::Object* count = o->child("Count")) {
        count->setActive(n > 1);
        if (count->label) count->label->text = CountText(n);
    }
}

std::string MItemItem::CountText(int count) {
    if (count <= 1) return "";
    return count > 999 ? "999+" : std::to_string(count);
}

// An empty cell still takes the tap, so it does not fall through to the stage below.
void MItemItem::onTap() {
    if (held() <= 0) return;
    if (Hub* m = mainMgr.get()) m->MItemSelect(item_id, gameObject()->worldPosition());
}

}  // namespace game
