#pragma once
// Developer shortcut: wipes every stored key, the volume, the options and the clear reward too, and starts over at
// home.
#include "game/ui/DevBtn.h"

namespace game {

class BtnClear : public DevBtn {
public:
    static void describe(eng::Describe<BtnClear>&) {}

    void start() override { FindHubAndPlayer(); }
    void onTap() override;
};

}  // namespace game
