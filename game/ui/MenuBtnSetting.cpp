/*
 * Turns a tap that MenuBtn::onTap lets through into the hub's ShowMSetting.
 */
#include "game/ui/MenuBtnSetting.h"

#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(MenuBtnSetting, MenuBtn);

void MenuBtnSetting::Open(Hub& m) {
    m.ShowMSetting();
}

}  // namespace game
