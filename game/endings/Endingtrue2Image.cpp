/*
 * Registers Endingtrue2Image as an EndingPicture, which supplies all its movement and fading.
 */
#include "game/endings/Endingtrue2Image.h"

namespace game {

TT_BEHAVIOUR_DERIVED(Endingtrue2Image, EndingPicture);

}  // namespace game
