/*
 * Turns a tap that MenuBtn::onTap lets through into the hub's ShowMMain.
 */
#include "game/ui/MenuBtnMain.h"

#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(MenuBtnMain, MenuBtn);

void MenuBtnMain::Open(Hub& m) {
    m.ShowMMain();
}

}  // namespace game
