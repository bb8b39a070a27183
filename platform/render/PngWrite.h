#pragma once
// A PNG writer that needs no library: the pixels go in uncompressed (stored) deflate blocks.
// The files are large but exact; the browser build uses it where SDL_image is not linked.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// The PNG bytes of w x h pixels in 0xAARRGGBB order, row by row from the top.
std::vector<uint8_t> encodePng(const uint32_t* argb, int w, int h);
// Writes them to path; false when the file cannot be written.
bool writePng(const std::string& path, const uint32_t* argb, int w, int h);

}  // namespace eng
