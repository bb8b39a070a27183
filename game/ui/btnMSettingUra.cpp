/*
 * Counts taps and, from the hundredth on, sets the hub's story flag 52 and plays a sound.
 */
#include "game/ui/btnMSettingUra.h"

#include <iostream>

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/hub/MainMgr.h"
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
    mainMgr = world.findOfType<MainMgr>();
    player = world.findOfType<Player>();
}

void btnMSettingUra::onTap() {
    ++click_cnt;
    std::clog << "click_cnt = " << click_cnt << "\n";
    if (click_cnt < 100) return;
    MainMgr* m = mainMgr.get();
    // The size test comes before the write because index 52 exists only when the flag list holds
    // at least 53 entries.
    if (!m || m->flag.size() <= 52) return;
    m->flag[52] = 1;
    Sound::PlaySe("se_refresh", 14);
}

}  // namespace game
