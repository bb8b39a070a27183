#pragma once
// Developer shortcut: a stair straight to the map.
#include "game/ui/DevBtn.h"

namespace game {

class BtnMove : public DevBtn {
public:
    static void describe(eng::Describe<BtnMove>&) {}

    void start() override { FindHubAndPlayer(); }
    void onTap() override;
};

}  // namespace game
