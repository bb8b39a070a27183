#pragma once
// Where the game finds its content and keeps its files on a player's machine.
#include <string>

#include "platform/app/GameInfo.h"

namespace eng {

// The content folder installed beside the executable (`<prefix>/share/games/<installName>`
// for an executable in `<prefix>/games`, `<prefix>/share/<installName>` for one in
// `<prefix>/bin`), so an installed copy runs from any folder; the build's own content folder
// when there is none.
std::string defaultContentDir(const GameInfo& game);
// The store in the user's data folder for the game (SDL's preference path of its dataOrg and
// dataApp).
std::string defaultStorePath(const GameInfo& game);
// The engine's own settings (window size, fullscreen), beside the default store and never in
// it: the game's save keys stay the game's.
std::string windowSettingsPath(const GameInfo& game);

}  // namespace eng
