/*
 * Turns a permitted tap into one state change, id going from 0 to 1, from which the picture, the
 * stage count and the optional flag follow.
 */
#include "game/world/Vase.h"

#include "game/audio/Sound.h"
#include "game/data/Items.h"
#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(Vase, Parts);

void Vase::describe(eng::Describe<Vase>& d) {
    d.field("Spr", &Vase::Spr).field("id", &Vase::id).field("flag", &Vase::flag);
}

void Vase::awake() {
    Parts::awake();
    SetSprite();
}

void Vase::SetSprite() {
    ShowTwoPictures(gameObject(), Spr, id);
}

void Vase::onTap() {
    // Without the hammer the vase gives no answer at all.
    if (!TapAllowed() || id != 0 || ItemCount(mainMgr.get(), item::Hammer) < 1) return;
    // Makes the check above reject further taps, and must precede SetSprite, which picks the
    // picture by id.
    id = 1;
    Sound::PlaySe("se_attack_dead", 2);
    SetSprite();
    CountSolved(clear_cnt, treasure_str);
    if (flag > 0) SetFlag(mainMgr.get(), flag, 1);
}

}  // namespace game
