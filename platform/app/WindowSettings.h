#pragma once
// The window's size and fullscreen state between runs (`window.json`, the engine's own file).
// The file is only a convenience: anything wrong with it opens the first window.
#include <string>

namespace eng {

struct WindowSettings {
    int w = 0, h = 0;  // 0: none kept
    bool fullscreen = false;
};

// Sides outside this are a file gone wrong, not a window someone wanted.
constexpr int kWindowMinSide = 90, kWindowMaxSide = 16384;

// What the file at path keeps. A missing file gives the defaults quietly; one that cannot be
// read (not a regular file, unreadable, not the settings) gives them with a line on stderr.
WindowSettings readWindowSettings(const std::string& path);
// Writes the settings to a new file beside path and renames it over path, so a crash never
// leaves half a file and nothing left under the new file's name is written through. False
// (with a line on stderr) when it could not.
bool writeWindowSettings(const std::string& path, const WindowSettings& settings);

}  // namespace eng
