/*
 * Flashes the sprite on a repeating tick count and tells the hub when the last flash is over.
 * SetFlash starts it and fixedUpdate does the rest.
 */
#include "game/ui/White.h"

#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(White, ScreenFade);

void White::describe(eng::Describe<White>& d) {
    d.field("flash_cnt", &White::flash_cnt);
}

void White::start() {
    startAtPlayfield();
    flash_cnt = 0;
}

void White::SetFlash(int cnt) {
    alpha = 1;
    flash_cnt = cnt;
    timer = 0;
    state = 100;
    writeAlpha();
    place(x, y);
}

void White::fixedUpdate() {
    if (state == 100) {
        if (timer == 2) {
            alpha = 0;
            writeAlpha();
            // Started with 2, the count is 2, 1, then 0 at the third dark phase, so three flashes
            // show.
            if (flash_cnt <= 0) {
                state = 0;
                place(x_hide, y_hide);
                if (Hub* m = mainMgr.get()) m->EndWhiteFlash();
            }
        }
        if (timer == 4) {
            alpha = 1;
            writeAlpha();
            // The increment at the end makes this 1, so dark follows two ticks after this one.
            timer = 0;
            flash_cnt = flash_cnt - 1;
        }
    }
    timer = timer + 1;
}

}  // namespace game
