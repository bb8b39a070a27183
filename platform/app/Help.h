#pragma once
// What a player who forgets is told: the version, the keys and where the save lives. The same
// texts serve --help and the game's own settings screen.
#include <string>

#include "platform/app/GameInfo.h"
#include "platform/device/Device.h"

namespace eng {

// "<installName> <version>".
std::string versionText(const GameInfo& game);
// One line per key: the game's keys, then the window's F11.
std::string keysHelp(const GameInfo& game, Language language);
// Where the store at `storePath` is, and its backups beside it.
std::string saveHelp(const std::string& storePath, Language language);

}  // namespace eng
