/*
 * Hides the circle in awake and moves it back to its saved position from update once play is live
 * and the flag is set. A tap checks play and the rod count on its own before it starts the stage
 * move.
 */
#include "game/world/MagicSquare.h"

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/data/Items.h"
#include "game/progress/Hub.h"
#include "game/world/StageRules.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(MagicSquare);

void MagicSquare::describe(eng::Describe<MagicSquare>& d) {
    d.field("item_id", &MagicSquare::item_id)
        .field("flag", &MagicSquare::flag)
        .field("nextStage", &MagicSquare::nextStage)
        .field("mainMgr", &MagicSquare::mainMgr)
        .field("player", &MagicSquare::player)
        .field("position_org", &MagicSquare::position_org);
}

void MagicSquare::awake() {
    FindHubAndPlayer(mainMgr, player);
    WaitOutOfSight(gameObject(), position_org);
}

void MagicSquare::update() {
    if (PlayIsLive(mainMgr.get(), player.get()) && FlagSet(mainMgr.get(), flag)) ShowItem();
}

void MagicSquare::ShowItem() {
    // Nothing here hides the circle again, so once shown it stays, and repeated calls write the
    // same position.
    gameObject()->position = position_org;
}

void MagicSquare::onTap() {
    Hub* m = mainMgr.get();
    if (!PlayIsLive(m, player.get())) return;
    // Exactly one rod: a second one, from a chest that held it again, does not open the way.
    if (ItemCount(m, item::MagicalRod) != 1) return;
    Sound::PlaySe("se_stair", 11);
    m->StageMove(nextStage);
}

}  // namespace game
