#pragma once
// Developer shortcut: hands the player's import a fixed set of strong statistics.
#include "game/ui/DevBtn.h"

namespace game {

class BtnParam : public DevBtn {
public:
    static void describe(eng::Describe<BtnParam>&) {}

    void start() override { FindHubAndPlayer(); }
    void onTap() override;
};

}  // namespace game
