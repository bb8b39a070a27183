/*
 * Turns a tap into a delayed choice. onTap only counts while MainMgr has isContinue set and no
 * earlier tap is pending; it sets state to 100 and restarts timer. fixedUpdate then blinks the
 * sprite and, once timer passes 40, returns to state 0 and calls Choose if MainMgr still exists.
 */
#include "game/hub/ContinueBtn.h"

#include "game/audio/Sound.h"
#include "game/hub/MainMgr.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(ContinueBtn);

void ContinueBtn::describe(eng::Describe<ContinueBtn>& d) {
    d.field("timer", &ContinueBtn::timer)
        .field("state", &ContinueBtn::state)
        .field("Spr", &ContinueBtn::Spr)
        .field("mainMgr", &ContinueBtn::mainMgr);
}

void ContinueBtn::awake() {
    eng::Object* o = gameObject();
    if (o->sprite && eng::engine().device().isJapanese() && !Spr[1].empty()) o->sprite->image = Spr[1];
}

void ContinueBtn::start() {
    mainMgr = eng::engine().world().findOfType<MainMgr>();
    timer = 0;
    state = 0;
}

void ContinueBtn::onTap() {
    MainMgr* m = mainMgr.get();
    if (!m || !m->isContinue || state != 0) return;
    Sound::PlaySe("se_continue", 5);
    timer = 0;
    state = 100;
    // Cleared at once rather than after the blinking, so no second tap is accepted meanwhile.
    m->isContinue = false;
}

void ContinueBtn::fixedUpdate() {
    if (state == 100) {
        if (timer > 40) {
            state = 0;
            if (MainMgr* m = mainMgr.get()) Choose(*m);
        } else if (timer < 20 && timer % 2 == 0) {
            // Toggles at timer 0, 2 and so on to 18: ten times, an even number, so the sprite ends
            // as visible as it began.
            if (eng::Object* o = gameObject(); o->sprite) o->sprite->enabled = !o->sprite->enabled;
        }
    }
    timer = timer + 1;
}

}  // namespace game
