/*
 * Registers EndingtrueMgr as an EndingPictures, which runs the whole sequence.
 */
#include "game/endings/EndingtrueMgr.h"

namespace game {

TT_BEHAVIOUR_DERIVED(EndingtrueMgr, EndingPictures);

}  // namespace game
