/*
 * Routes the base button's finished choice to the hub's acceptance step.
 */
#include "game/hub/ContinueBtnYes.h"

#include "game/hub/MainMgr.h"

namespace game {

TT_BEHAVIOUR_DERIVED(ContinueBtnYes, ContinueBtn);

void ContinueBtnYes::Choose(MainMgr& m) {
    m.ContinueYes();
}

}  // namespace game
