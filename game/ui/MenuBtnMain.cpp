/*
 * Sends a tap the base class accepts to the hub's ShowMMain.
 */
#include "game/ui/MenuBtnMain.h"

#include "game/hub/MainMgr.h"

namespace game {

TT_BEHAVIOUR_DERIVED(MenuBtnMain, MenuBtn);

void MenuBtnMain::Open(MainMgr& m) {
    m.ShowMMain();
}

}  // namespace game
