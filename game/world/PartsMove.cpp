/*
 * Resolves the hub and player at start, removes itself if its conditions say so, and on a tap
 * during live play sends the hub to the next stage.
 */
#include "game/world/PartsMove.h"

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/progress/Hub.h"
#include "game/world/StageRules.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(PartsMove);

void PartsMove::describe(eng::Describe<PartsMove>& d) {
    d.field("nextStage", &PartsMove::nextStage)
        .field("isShowAdInterstitial", &PartsMove::isShowAdInterstitial)
        .field("conditions", &PartsMove::conditions)
        .field("mainMgr", &PartsMove::mainMgr)
        .field("player", &PartsMove::player);
}

void PartsMove::start() {
    // Must come before the condition test, which reads flags through the hub.
    FindHubAndPlayer(mainMgr, player);
    if (!ShownByConditions(conditions, mainMgr.get())) eng::engine().world().destroy(gameObject());
}

void PartsMove::onTap() {
    Hub* m = mainMgr.get();
    if (!PlayIsLive(m, player.get())) return;
    // Set before StageMove, so the request is already in place when the move begins.
    if (isShowAdInterstitial) m->isAdInterstitial = true;
    Sound::PlaySe("se_stair", 11);
    m->StageMove(nextStage);
}

}  // namespace game
