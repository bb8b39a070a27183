/*
 * Only stores a colon-separated string in the player's params_import; the tap itself parses
 * nothing and changes no statistic, and without a player it does nothing.
 */
#include "game/ui/BtnParam.h"

#include "game/combat/Player.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BtnParam, DevBtn);

void BtnParam::onTap() {
    if (Player* p = player.get())
        p->params_import =
            "2324182852:433000037202564399:23153217132:487694153455047595:123075799735458971:96260170201148777:"
            "91222900720938509:129327297489991259:487694153455047595:44167596400:49613667000:43877139400:"
            "42713674300:50858095800";
}

}  // namespace game
