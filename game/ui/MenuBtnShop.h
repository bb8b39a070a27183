#pragma once
// The menu bar's button that opens the shop.
#include "game/ui/MenuBtn.h"

namespace game {

class MenuBtnShop : public MenuBtn {
public:
    static void describe(eng::Describe<MenuBtnShop>&) {}

protected:
    void Open(Hub& m) override;
};

}  // namespace game
