/*
 * Moves the stored volume by the button's step, then applies and saves it in the same tap.
 */
#include "game/ui/MSettingSound.h"

#include <algorithm>

#include "game/audio/Sound.h"
#include "game/data/Tool.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(MSettingSound);

void MSettingSound::describe(eng::Describe<MSettingSound>& d) {
    d.field("param", &MSettingSound::param).field("mainMgr", &MSettingSound::mainMgr);
}

void MSettingSound::awake() {
    mainMgr = eng::engine().world().findOfType<Hub>();
}

void MSettingSound::onTap() {
    ChangeParam(param);
}

void MSettingSound::ChangeParam(int v) {
    Hub* m = mainMgr.get();
    if (!m) return;
    // Widened first: a designer's step must not wrap the volume round.
    int& volume = m->progress().settingSound;
    const int64_t next = static_cast<int64_t>(volume) + v;
    // At 10 a step of 1 gives 11 and is held at 10; at 0 a step of -1 stays at 0. The reference
    // makes this change the hub's own progress, ahead of the save below.
    volume = static_cast<int>(std::clamp<int64_t>(next, 0, 10));
    Sound::PlaySe("se_select", 10);
    Tool::ChangeVolume(volume);
    m->SavePlayerPrefs();
}

}  // namespace game
