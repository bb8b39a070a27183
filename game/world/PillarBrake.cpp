/*
 * Reads the broken flag in awake to choose the picture, and lets one tap with a hammer held break
 * the pillar, set that flag and swap the picture.
 */
#include "game/world/PillarBrake.h"

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/data/Items.h"
#include "game/progress/Hub.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(PillarBrake);

void PillarBrake::describe(eng::Describe<PillarBrake>& d) {
    d.field("Spr", &PillarBrake::Spr)
        .field("id", &PillarBrake::id)
        .field("mainMgr", &PillarBrake::mainMgr)
        .field("player", &PillarBrake::player);
}

void PillarBrake::awake() {
    FindHubAndPlayer(mainMgr, player);
    if (FlagValue(mainMgr.get(), kBrokenFlag) == 1) id = 1;
    SetSprite();
}

void PillarBrake::SetSprite() {
    ShowTwoPictures(gameObject(), Spr, id);
}

void PillarBrake::onTap() {
    Hub* m = mainMgr.get();
    // The hammer is only checked, not used up; id keeps a broken pillar from answering again.
    if (!PlayIsLive(m, player.get()) || id != 0 || ItemCount(m, item::Hammer) < 1) return;
    id = 1;
    SetFlag(m, kBrokenFlag, 1);
    SetSprite();
    Sound::PlaySe("se_attack_dead", 2);
}

}  // namespace game
