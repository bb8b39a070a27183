/*
 * Applies the keyed building rules with the rainbow item, both at start and on tap.
 */
#include "game/world/BuildRainbow.h"

#include "game/data/Items.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BuildRainbow, Build);

void BuildRainbow::start() {
    Build::start();
    SecondMessageWithoutKey(item::Rainbow, "", "");
}

void BuildRainbow::onTap() {
    TapWithKey(item::Rainbow);
}

}  // namespace game
