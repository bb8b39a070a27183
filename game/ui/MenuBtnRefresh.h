#pragma once
// The menu bar's refresh button: enters the current stage again and blinks while it does.
#include "game/ui/MenuBtn.h"

namespace game {

class Player;

class MenuBtnRefresh : public MenuBtn {
public:
    static void describe(eng::Describe<MenuBtnRefresh>& d);

    void awake() override;
    void onTap() override;
    void fixedUpdate() override;

private:
    eng::Ref<Player> player;
    bool isBlink = false;
    int timer = 0;
};

}  // namespace game
