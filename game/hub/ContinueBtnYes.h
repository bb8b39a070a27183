#pragma once
// The yes button of the continue offer: watch a video to stand up again.
#include "game/hub/ContinueBtn.h"

namespace game {

class ContinueBtnYes : public ContinueBtn {
public:
    static void describe(eng::Describe<ContinueBtnYes>&) {}

protected:
    void Choose(MainMgr& m) override;
};

}  // namespace game
