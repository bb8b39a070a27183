/*
 * Registers EndingtrueImage as an EndingPicture, which supplies all its movement and fading.
 */
#include "game/endings/EndingtrueImage.h"

namespace game {

TT_BEHAVIOUR_DERIVED(EndingtrueImage, EndingPicture);

}  // namespace game
