/*
 * Supplies the shared steps from which the screen effects are built: starting values, alpha,
 * position and the slow fade. State 0 is idle and 100 is a running effect. beginFadeIn switches to
 * 100, and slowTick then raises the alpha tick by tick until the sprite is opaque and reports that
 * once.
 */
#include "game/ui/ScreenFade.h"

#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(ScreenFade);

void ScreenFade::describe(eng::Describe<ScreenFade>& d) {
    d.field("x", &ScreenFade::x)
        .field("y", &ScreenFade::y)
        .field("x_hide", &ScreenFade::x_hide)
        .field("y_hide", &ScreenFade::y_hide)
        .field("timer", &ScreenFade::timer)
        .field("state", &ScreenFade::state)
        .field("alpha", &ScreenFade::alpha)
        .field("mainMgr", &ScreenFade::mainMgr);
}

// Sets fields alone; the sprite keeps its alpha and position until writeAlpha or place is called.
void ScreenFade::startAtPlayfield() {
    mainMgr = eng::engine().world().findOfType<Hub>();
    timer = 0;
    state = 0;
    x = 0;
    y = -1.52f;
    x_hide = 0;
    y_hide = 100;
    alpha = 0;
}

void ScreenFade::writeAlpha() {
    if (eng::Object* o = gameObject(); o && o->sprite) o->sprite->color.a = alpha;
}

void ScreenFade::place(float px, float py) {
    gameObject()->position = eng::Vec3{px, py, 0};
}

void ScreenFade::slowStart() {
    mainMgr = eng::engine().world().findOfType<Hub>();
    timer = 0;
    state = 0;
    alpha = 0;
    writeAlpha();
}

void ScreenFade::beginFadeIn() {
    alpha = 0;
    timer = 0;
    state = 100;
    writeAlpha();
    place(x, y);
}

bool ScreenFade::slowTick() {
    bool opaque = false;
    if (state == 100) {
        // From 0, steps of 0.008 reach 1 after about 125 ticks.
        alpha = alpha + 0.008f;
        writeAlpha();
        if (alpha >= 1) {
            // Back to idle before returning, so later ticks return false and the caller sees the
            // end once; the sprite stays opaque.
            state = 0;
            opaque = true;
        }
    }
    timer = timer + 1;
    return opaque;
}

}  // namespace game
