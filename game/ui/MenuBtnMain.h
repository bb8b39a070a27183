#pragma once
// The menu bar's button that returns to the stage.
#include "game/ui/MenuBtn.h"

namespace game {

class MenuBtnMain : public MenuBtn {
public:
    static void describe(eng::Describe<MenuBtnMain>&) {}

protected:
    void Open(Hub& m) override;
};

}  // namespace game
