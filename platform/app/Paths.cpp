#include "platform/app/Paths.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace eng {

namespace {

std::string prefFolder() {
    char* pref = SDL_GetPrefPath("taptower", "TapTower");
    std::string dir = pref ? pref : "./";
    SDL_free(pref);
    return dir;
}

}  // namespace

std::string defaultContentDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path prefix = exe.parent_path().parent_path();
        for (const fs::path& dir : {prefix / "share" / "games" / "taptower", prefix / "share" / "taptower"})
            if (fs::is_directory(dir / "Scenes", ec)) return dir.string();
    }
    return TT_CONTENT_DIR;
}

std::string defaultStorePath() { return prefFolder() + "settings.db"; }

std::string windowSettingsPath() { return prefFolder() + "window.json"; }

}  // namespace eng
