/*
 * Looks up the hub and player once and keeps both references for the derived buttons.
 */
#include "game/ui/DevBtn.h"

#include "game/combat/Player.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(DevBtn);

void DevBtn::describe(eng::Describe<DevBtn>& d) {
    d.field("mainMgr", &DevBtn::mainMgr).field("player", &DevBtn::player);
}

// Nothing here calls this; a derived button does so from its own start.
void DevBtn::FindHubAndPlayer() {
    mainMgr = eng::engine().world().findOfType<Hub>();
    player = eng::engine().world().findOfType<Player>();
}

}  // namespace game
