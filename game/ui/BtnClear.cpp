/*
 * A tap empties the store first, even without a hub, then has the hub reload, save and change
 * stage.
 */
#include "game/ui/BtnClear.h"

#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BtnClear, DevBtn);

void BtnClear::onTap() {
    Progress::Wipe(eng::engine().store());
    Hub* m = mainMgr.get();
    if (!m) return;
    m->LoadPlayerPrefs();
    m->SavePlayerPrefs();
    m->StageMove("House/House01");
}

}  // namespace game
