/*
 * Sends a tap the base class accepts to the hub's shop.
 */
#include "game/ui/MenuBtnShop.h"

#include "game/hub/MainMgr.h"

namespace game {

TT_BEHAVIOUR_DERIVED(MenuBtnShop, MenuBtn);

void MenuBtnShop::Open(MainMgr& m) {
    m.ShowMShop();
}

}  // namespace game
