/*
 * Wipes the store and flushes that before looking at the hub, so the wipe happens even when no hub
 * is found.
 */
#include "game/ui/BtnClear.h"

#include "game/hub/MainMgr.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BtnClear, DevBtn);

void BtnClear::onTap() {
    eng::Store& store = eng::engine().store();
    store.deleteAll();
    store.flush();
    MainMgr* m = mainMgr.get();
    if (!m) return;
    m->LoadPlayerPrefs();
    m->SavePlayerPrefs();
    m->StageMove("House/House01");
}

}  // namespace game
