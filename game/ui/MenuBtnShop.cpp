/*
 * Turns a tap that MenuBtn::onTap lets through into the hub's ShowMShop.
 */
#include "game/ui/MenuBtnShop.h"

#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(MenuBtnShop, MenuBtn);

void MenuBtnShop::Open(Hub& m) {
    m.ShowMShop();
}

}  // namespace game
