#pragma once
// What the program needs to know of the game before any scene exists.
#include "platform/app/Engine.h"

namespace game {

// The scene a window opens on.
const char* firstScene();

// The developer shortcuts, laid over the main scene only in runs started with --developer.
eng::EngineOptions::ExtraLayout developerLayout();

}  // namespace game
