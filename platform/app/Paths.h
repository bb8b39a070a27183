#pragma once
// Where the game finds its content and keeps its files on a player's machine.
#include <string>

namespace eng {

// The content folder installed beside the executable (`<prefix>/share/games/taptower` for an
// executable in `<prefix>/games`, `<prefix>/share/taptower` for one in `<prefix>/bin`), so
// an installed copy runs from any folder; the build's own content folder when there is none.
std::string defaultContentDir();
// The store in the user's data folder ($XDG_DATA_HOME/TapTower/taptower/settings.db or the
// platform's equivalent).
std::string defaultStorePath();
// The engine's own settings (window size, fullscreen), beside the default store and never in
// it: the game's save keys stay the game's.
std::string windowSettingsPath();

}  // namespace eng
