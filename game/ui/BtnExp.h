#pragma once
// Developer shortcut: pays the experience and gold of every tappable enemy on the stage, leaving them in place.
#include "game/ui/DevBtn.h"

namespace game {

class BtnExp : public DevBtn {
public:
    static void describe(eng::Describe<BtnExp>&) {}

    void onTap() override;
};

}  // namespace game
