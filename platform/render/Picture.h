#pragma once
// Pictures are pixel art kept as text a person can edit and diff: a palette of characters and
// rows of them, one character per pixel (docs/pictures.md).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct Picture {
    int w = 0, h = 0;
    float ppu = 16;                // picture pixels per world unit
    float pivotX = 0.5f;           // the point drawn at the object's position: fraction of the width
    float pivotY = 0.5f;           // from the left, fraction of the height from the bottom
    std::vector<uint32_t> pixels;  // ARGB8888, straight alpha, top row first
};

// Reads picture text. On failure returns nothing and says why in *error (line and column,
// row and column of the pixel, or the key at fault).
std::optional<Picture> parsePicture(const std::string& text, std::string* error);

// The picture resampled to w x h by nearest neighbour, mirrored as asked: what a scaled,
// flipped copy would show, made once so the copy itself can be one to one.
std::vector<uint32_t> resamplePicture(const Picture& p, int w, int h, bool flipX, bool flipY);

}  // namespace eng
