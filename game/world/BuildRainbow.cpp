/*
 * Hands BuildWithKey the rainbow as key item, with empty texts for lacking it.
 */
#include "game/world/BuildRainbow.h"

#include "game/data/Items.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BuildRainbow, Build);

BuildRainbow::BuildRainbow() : BuildWithKey({item::Rainbow, "", ""}) {}

}  // namespace game
