// The save data: every field that outlives a session, written to the settings store at fixed
// moments, and the progress records that decide when a stage is cleared and its chest shown.
#include <string>
#include <vector>

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/data/Wrap.h"
#include "game/hub/MainMgr.h"
#include "game/ui/White.h"
#include "game/world/Stage.h"
#include "game/world/StairUp.h"
#include "game/world/Treasure.h"
#include "platform/app/Engine.h"
#include "platform/content/WholeNumber.h"

namespace game {

void MainMgr::LoadPlayerPrefs() {
    auto& eng = eng::engine();
    progress_.Load(eng.store(), eng.clock().wallTicks(),
                   [&eng](const std::string& message) { eng.resources().reportOnce("save data", message); });
}

void MainMgr::SavePlayerPrefs() {
    progress_.Save();
}

void MainMgr::InitParamsPlayerDead() {
    progress_.SendHome();
    stage_code = stage_code_init;
}

void MainMgr::DelClearCnt(int cnt) {
    clear_cnt = wrapSub32(clear_cnt, cnt);
    if (clear_cnt > 0) return;
    if (stage_id < 0 || stage_id >= static_cast<int>(is_clear.size())) return;
    if (is_clear[stage_id] != 0) return;
    is_clear[stage_id] = 1;
    // Without the flash in the scene play stays live rather than wait for an end that never comes.
    if (White* w = isFlash ? carried<White>(white) : nullptr) {
        isActive = false;
        w->SetFlash(5);
    }
    if (StairUp* s = stairUp.get()) s->ShowStairUp();
    Sound::PlaySe("se_clear", 4);
    SavePlayerPrefs();
}

void MainMgr::AddTreasureStr(const std::string& s) {
    if (stage_id < 0 || stage_id >= static_cast<int>(is_treasure.size())) return;
    const int id = stage ? stage->have_item_id : 0;
    const bool held = id >= 1 && itemCount(id) >= 1;
    const bool accepted = (is_treasure[stage_id] == 0 && id == 0) || held;
    if (!accepted) return;
    treasure_str += s;
    const std::string code = stage ? stage->treasure_str : "AAAAA";
    if (treasure_str.find(code) != std::string::npos && is_treasure[stage_id] == 0) {
        Sound::PlaySe("se_treasure", 12);
        is_treasure[stage_id] = 1;
        if (eng::Object* t = treasure.get())
            if (Treasure* chest = t->get<Treasure>()) chest->ShowTreasure();
        SavePlayerPrefs();
    }
}

}  // namespace game
