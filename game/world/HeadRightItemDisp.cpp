#include "game/world/HeadRightItemDisp.h"

#include "game/data/Items.h"
#include "game/data/Tool.h"
#include "game/progress/Hub.h"
#include "game/world/StageRules.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(HeadRightItemDisp);

void HeadRightItemDisp::describe(eng::Describe<HeadRightItemDisp>& d) {
    d.field("SprItem", &HeadRightItemDisp::SprItem);
}

// The sprite is looked up at each call: the icon may be asked for a picture while its panel
// is still hidden and its first frame has not come.
void HeadRightItemDisp::SetSprite(int item_id) {
    if (item_id < 0 || item_id >= item::Count) return;
    ShowPicture(gameObject(), SprItem[static_cast<size_t>(item_id)]);
}

HeadRightItemDisp* HeadRightItemDisp::ShowTaken(Hub& m, int item_id, const std::string& message) {
    m.ShowHeadRightItem(item_id, Tool::GetItemName(item_id), message, false);
    // Looked up after the item view is shown: the icon is found only while its panel is.
    HeadRightItemDisp* icon = eng::engine().world().findOfType<HeadRightItemDisp>();
    if (icon) icon->SetSprite(item_id);
    return icon;
}

}  // namespace game
