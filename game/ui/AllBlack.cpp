/*
 * Advances the inherited slow fade each fixed tick and calls the hub when it turns opaque.
 */
#include "game/ui/AllBlack.h"

#include "game/hub/MainMgr.h"

namespace game {

TT_BEHAVIOUR_DERIVED(AllBlack, ScreenFade);

void AllBlack::fixedUpdate() {
    if (slowTick())
        if (MainMgr* m = mainMgr.get()) m->EndAllBlackFadeIn();
}

}  // namespace game
