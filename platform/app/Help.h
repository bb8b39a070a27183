#pragma once
// What a player who forgets is told: the version, the keys and where the save lives. The same
// texts serve --help and the game's own settings screen.
#include <string>

#include "platform/device/Device.h"

namespace eng {

// "taptower 1.0.0".
std::string versionText();
// One line per key: Escape, Space, F11.
std::string keysHelp(Language language);
// Where the store at `storePath` is, and its backups beside it.
std::string saveHelp(const std::string& storePath, Language language);

}  // namespace eng
