#pragma once
// Developer shortcut: the player's statistics back to those of a new game; gold, growth, items and flags stay.
#include "game/ui/DevBtn.h"

namespace game {

class BtnParam2 : public DevBtn {
public:
    static void describe(eng::Describe<BtnParam2>&) {}

    void start() override { FindHubAndPlayer(); }
    void onTap() override;
};

}  // namespace game
