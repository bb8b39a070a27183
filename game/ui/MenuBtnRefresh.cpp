/*
 * Re-enters the current stage on a tap and runs its own short blink in fixed ticks. It replaces
 * MenuBtn's onTap, so being lit does not block a tap here and Open is not used.
 */
#include "game/ui/MenuBtnRefresh.h"

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR_DERIVED(MenuBtnRefresh, MenuBtn);

void MenuBtnRefresh::describe(eng::Describe<MenuBtnRefresh>& d) {
    d.field("player", &MenuBtnRefresh::player)
        .field("isBlink", &MenuBtnRefresh::isBlink)
        .field("timer", &MenuBtnRefresh::timer);
}

void MenuBtnRefresh::awake() {
    // Finds the hub, without which onTap returns at once.
    MenuBtn::awake();
    player = eng::engine().world().findOfType<Player>();
    isBlink = false;
    timer = 0;
}

void MenuBtnRefresh::onTap() {
    Hub* m = mainMgr.get();
    Player* p = player.get();
    // A missing player does not block the refresh; a dead one does.
    if (!m || !m->isActive || (p && p->isDead)) return;
    Sound::PlaySe("se_refresh", 14);
    // Taken first: the move replaces the stage, not this button, but the code is the hub's.
    const std::string code = m->progress().stage_code;
    m->StageMove(code);
    Selected(true);
    isBlink = true;
    timer = 0;
}

void MenuBtnRefresh::fixedUpdate() {
    if (!isBlink) return;
    timer = timer + 1;
    // Lit by the tap, the button goes dark at tick 2, lights again at tick 4 and stays lit until
    // tick 17 puts it out.
    if (timer <= 4 && timer % 2 == 0) Selected(!isSelected);
    if (timer >= 17) {
        Selected(false);
        isBlink = false;
    }
}

}  // namespace game
