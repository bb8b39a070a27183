#pragma once
// What the program needs to know of the game before any scene exists.
#include "platform/app/GameInfo.h"

namespace game {

// The game's name, window title, data folder, house card words, first scene and keys.
eng::GameInfo info();

}  // namespace game
