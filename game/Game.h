#pragma once
// What the program needs to know of the game before any scene exists.
#include "platform/app/GameInfo.h"

namespace game {

// The game's name, window title, data folder, house card words, first scene, keys and the
// developer shortcuts' layout (laid over the main scene only in runs started with --developer).
eng::GameInfo info();

}  // namespace game
