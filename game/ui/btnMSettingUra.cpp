/*
 * Counts taps on the button and, from the hundredth on, sets the all-clear reward flag with a
 * sound as the answer.
 */
#include "game/ui/btnMSettingUra.h"

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(btnMSettingUra);

void btnMSettingUra::describe(eng::Describe<btnMSettingUra>& d) {
    d.field("click_cnt", &btnMSettingUra::click_cnt)
        .field("mainMgr", &btnMSettingUra::mainMgr)
        .field("player", &btnMSettingUra::player);
}

void btnMSettingUra::start() {
    auto& world = eng::engine().world();
    mainMgr = world.findOfType<Hub>();
    player = world.findOfType<Player>();
}

void btnMSettingUra::onTap() {
    ++click_cnt;
    // The tap is counted before the test, so 99 taps return here and the hundredth goes on.
    if (click_cnt < 100) return;
    Hub* m = mainMgr.get();
    if (!m || !m->progress().validFlag(flag::ClearReward)) return;
    m->progress().setFlag(flag::ClearReward, 1);
    Sound::PlaySe("se_refresh", 14);
}

}  // namespace game
