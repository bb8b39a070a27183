/*
 * Turns a tap that MenuBtn::onTap lets through into the hub's ShowMItem.
 */
#include "game/ui/MenuBtnItem.h"

#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(MenuBtnItem, MenuBtn);

void MenuBtnItem::Open(Hub& m) {
    m.ShowMItem();
}

}  // namespace game
