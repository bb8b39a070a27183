#include "game/ui/Black.h"

#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(Black, ScreenFade);

void Black::start() {
    startAtPlayfield();
}

void Black::FadeIn() {
    beginFadeIn();
}

// The fade back starts from whatever the fade in ended at.
void Black::FadeOut() {
    timer = 0;
    state = 200;
}

void Black::fixedUpdate() {
    // Single precision on purpose: the tick on which play goes live depends on it.
    if (state == 200) {
        alpha = alpha + (-0.1f);
        writeAlpha();
        if (alpha <= 0) {
            state = 0;
            place(x_hide, y_hide);
            if (Hub* m = mainMgr.get()) m->EndBlackFadeOut();
        }
    } else if (state == 100) {
        alpha = alpha + 0.1f;
        writeAlpha();
        if (alpha >= 1) {
            state = 0;
            if (Hub* m = mainMgr.get()) m->EndBlackFadeIn();
        }
    }
    timer = timer + 1;
}

}  // namespace game
