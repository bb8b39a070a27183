/*
 * A tap plays the stair sound, then asks the hub for the map stage; without a hub only the sound
 * plays.
 */
#include "game/ui/BtnMove.h"

#include "game/audio/Sound.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BtnMove, DevBtn);

void BtnMove::onTap() {
    Sound::PlaySe("se_stair", 11);
    if (Hub* m = mainMgr.get()) m->StageMove("Map/Map01");
}

}  // namespace game
