#pragma once
// The menu bar's button that opens the item menu.
#include "game/ui/MenuBtn.h"

namespace game {

class MenuBtnItem : public MenuBtn {
public:
    static void describe(eng::Describe<MenuBtnItem>&) {}

protected:
    void Open(Hub& m) override;
};

}  // namespace game
