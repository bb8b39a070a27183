/*
 * Runs the inherited slow fade tick by tick and calls the hub once the sprite is opaque.
 */
#include "game/ui/AllWhite.h"

#include "game/hub/MainMgr.h"

namespace game {

TT_BEHAVIOUR_DERIVED(AllWhite, ScreenFade);

void AllWhite::fixedUpdate() {
    if (slowTick())
        if (MainMgr* m = mainMgr.get()) m->EndAllWhiteFadeIn();
}

}  // namespace game
