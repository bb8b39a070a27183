#pragma once
// The no button of the continue offer: give up and start again at home.
#include "game/hub/ContinueBtn.h"

namespace game {

class ContinueBtnNo : public ContinueBtn {
public:
    static void describe(eng::Describe<ContinueBtnNo>&) {}

protected:
    void Choose(MainMgr& m) override;
};

}  // namespace game
