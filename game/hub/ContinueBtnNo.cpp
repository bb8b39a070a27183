/*
 * Routes the base button's finished choice to the hub's refusal step.
 */
#include "game/hub/ContinueBtnNo.h"

#include "game/hub/MainMgr.h"

namespace game {

TT_BEHAVIOUR_DERIVED(ContinueBtnNo, ContinueBtn);

void ContinueBtnNo::Choose(MainMgr& m) {
    m.ContinueNo();
}

}  // namespace game
