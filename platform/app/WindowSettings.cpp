/*
 * Reads and writes the window's settings as a small JSON object with "width", "height" and
 * "fullscreen". Reading is all or nothing: one missing or unusable field gives up the whole file
 * and returns the defaults. Writing goes through path + ".new" and ends with a rename, so path
 * holds either its old content or the complete new text.
 */
#include "platform/app/WindowSettings.h"

#include "platform/store/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

namespace eng {

namespace {

void cannotRead(const std::string& path) {
    std::cerr << "window settings " << path << " cannot be read; the window opens at its first size\n";
}

}  // namespace

WindowSettings readWindowSettings(const std::string& path) {
    std::string text, why;
    bool missing = false;
    constexpr int64_t kLargest = 1 << 16;  // a few numbers
    if (!readRegularFile(path, true, kLargest, &text, &why, &missing)) {
        if (!missing) cannotRead(path);
        return {};
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    WindowSettings out;
    // Sets v only when the key holds an integer in range. The range is tested on 64 bits before
    // the cast, so 4294968576 is refused instead of wrapping to 1280.
    const auto side = [&](const char* key, int& v) {
        if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return false;
        const auto n = j[key].get<int64_t>();
        if (n < kWindowMinSide || n > kWindowMaxSide) return false;
        v = static_cast<int>(n);
        return true;
    };
    if (!side("width", out.w) || !side("height", out.h) || !j.contains("fullscreen") || !j["fullscreen"].is_boolean()) {
        cannotRead(path);
        // out may already hold a good width here, so fresh defaults go back instead.
        return {};
    }
    out.fullscreen = j["fullscreen"].get<bool>();
    return out;
}

bool writeWindowSettings(const std::string& path, const WindowSettings& s) {
    const std::string text =
        nlohmann::json{{"width", s.w}, {"height", s.h}, {"fullscreen", s.fullscreen}}.dump() + "\n";
    std::error_code ec;
    // The error is ignored because a folder that is still missing makes the open below fail.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string fresh = path + ".new";
    // A file or link left under the new name by an earlier run goes; anything else stays, and
    // the exclusive create below then fails rather than write through it.
    struct stat st;
    if (lstat(fresh.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) ::unlink(fresh.c_str());
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        size_t done = 0;
        // write may take only part of the text, so done marks where the next call goes on.
        while (ok && done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
        // Synced before the rename, so the new name never stands for data not yet written out. The
        // calls come before "&& ok" so that the descriptor is closed after a failed write too.
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        ok = ok && std::rename(fresh.c_str(), path.c_str()) == 0;
        if (!ok) ::unlink(fresh.c_str());
    }
    if (!ok) std::cerr << "window settings " << path << " not written\n";
    return ok;
}

}  // namespace eng
