#pragma once
// What the program needs to know of the game before any scene exists.

namespace game {

// The scene a window opens on.
const char* firstScene();

}  // namespace game
