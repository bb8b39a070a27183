#pragma once
// The menu bar's button that opens the settings.
#include "game/ui/MenuBtn.h"

namespace game {

class MenuBtnSetting : public MenuBtn {
public:
    static void describe(eng::Describe<MenuBtnSetting>&) {}

protected:
    void Open(Hub& m) override;
};

}  // namespace game
