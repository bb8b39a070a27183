#include "game/Game.h"

namespace game {

const char* firstScene() { return "Main"; }

}  // namespace game
