#include "game/Game.h"

namespace game {

const char* firstScene() { return "Title"; }

eng::EngineOptions::ExtraLayout developerLayout() { return {"Main", "Prefabs/Developer"}; }

}  // namespace game
