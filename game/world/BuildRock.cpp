#include "game/world/BuildRock.h"

#include "game/audio/Sound.h"
#include "game/data/Items.h"
#include "game/progress/Hub.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BuildRock, Build);

void BuildRock::describe(eng::Describe<BuildRock>& d) {
    d.field("Spr", &BuildRock::Spr).field("s_id", &BuildRock::s_id);
}

void BuildRock::start() {
    Build::start();
    if (FlagValue(mainMgr.get(), kBrokenFlag) == 1) s_id = 1;
    SetSprite();
}

// The rock's own sprite is the object's: the template gives it, the two pictures replace it.
void BuildRock::SetSprite() {
    ShowTwoPictures(gameObject(), Spr, s_id);
}

void BuildRock::onTap() {
    Hub* m = mainMgr.get();
    if (!TapAllowed()) return;
    if (FlagValue(m, kBrokenFlag) != 0) {
        TapWithKey(item::Ticket);
        return;
    }
    // A whole rock gives no answer at all without the pickaxe.
    if (s_id != 0 || ItemCount(m, item::Pickaxe) != 1) return;
    s_id = 1;
    SetFlag(m, kBrokenFlag, 1);
    SetSprite();
    Sound::PlaySe("se_attack_dead", 2);
}

}  // namespace game
