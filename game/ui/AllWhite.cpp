/*
 * Runs slowTick each fixed tick; when it returns true, the hub, if there is one, gets
 * EndAllWhiteFadeIn.
 */
#include "game/ui/AllWhite.h"

#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(AllWhite, ScreenFade);

void AllWhite::fixedUpdate() {
    if (slowTick())
        if (Hub* m = mainMgr.get()) m->EndAllWhiteFadeIn();
}

}  // namespace game
