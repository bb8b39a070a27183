/*
 * Works out the content folder from the running executable's place, and the per-user files from
 * the game's organisation and application names.
 */
#include "platform/app/Paths.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace eng {

namespace {

std::string prefFolder(const GameInfo& game) {
    // SDL ends this path with a separator, so callers append a bare file name.
    char* pref = SDL_GetPrefPath(game.dataOrg.c_str(), game.dataApp.empty() ? "untitled" : game.dataApp.c_str());
    std::string dir = pref ? pref : "./";
    SDL_free(pref);
    return dir;
}

}  // namespace

std::string defaultContentDir(const GameInfo& game) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !game.installName.empty()) {
        // Two parents up: /usr/games/foo gives /usr. A folder counts only if it holds Scenes.
        const fs::path prefix = exe.parent_path().parent_path();
        for (const fs::path& dir : {prefix / "share" / "games" / game.installName, prefix / "share" / game.installName})
            if (fs::is_directory(dir / "Scenes", ec)) return dir.string();
    }
    return TT_CONTENT_DIR;
}

std::string defaultStorePath(const GameInfo& game) {
    return prefFolder(game) + "settings.db";
}

std::string windowSettingsPath(const GameInfo& game) {
    return prefFolder(game) + "window.json";
}

}  // namespace eng
