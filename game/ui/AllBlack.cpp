/*
 * Runs the inherited slowTick each fixed tick and calls the hub's EndAllBlackFadeIn when it
 * returns true.
 */
#include "game/ui/AllBlack.h"

#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(AllBlack, ScreenFade);

void AllBlack::fixedUpdate() {
    if (slowTick())
        if (Hub* m = mainMgr.get()) m->EndAllBlackFadeIn();
}

}  // namespace game
