/*
 * Sends a tap the base class accepts to the hub's settings screen.
 */
#include "game/ui/MenuBtnSetting.h"

#include "game/hub/MainMgr.h"

namespace game {

TT_BEHAVIOUR_DERIVED(MenuBtnSetting, MenuBtn);

void MenuBtnSetting::Open(MainMgr& m) {
    m.ShowMSetting();
}

}  // namespace game
