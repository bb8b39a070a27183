/*
 * Sends a tap the base class accepts to the hub's item menu.
 */
#include "game/ui/MenuBtnItem.h"

#include "game/hub/MainMgr.h"

namespace game {

TT_BEHAVIOUR_DERIVED(MenuBtnItem, MenuBtn);

void MenuBtnItem::Open(MainMgr& m) {
    m.ShowMItem();
}

}  // namespace game
