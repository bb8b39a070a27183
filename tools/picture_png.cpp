// Renders a content picture to a PNG of a given width, pixel for pixel (nearest neighbour), for
// the icons an installed game shows in menus. Usage: picture_png PICTURE.json SIZE OUT.png
#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/content/WholeNumber.h"
#include "platform/render/Picture.h"
#include "platform/render/PngWrite.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: picture_png PICTURE.json SIZE OUT.png\n";
        return 2;
    }
    uint64_t size = 0;
    if (!eng::parseWholeNumber(argv[2], size) || size == 0 || size > 4096) {
        std::cerr << "picture_png: SIZE is a width in pixels, 1 to 4096\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "picture_png: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto picture = eng::parsePicture(text.str(), &why);
    if (!picture) {
        std::cerr << argv[1] << ": " << why << "\n";
        return 1;
    }
    const int w = static_cast<int>(size), h = static_cast<int>(size * picture->h / picture->w);
    auto pixels = eng::resamplePicture(*picture, w, h, false, false);
#ifdef __EMSCRIPTEN__
    // The browser build links no SDL_image; its site script packs the file smaller.
    if (!eng::writePng(argv[3], pixels.data(), w, h)) {
        std::cerr << "picture_png: " << argv[3] << " not written\n";
        return 1;
    }
#else
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s || IMG_SavePNG(s, argv[3]) != 0) {
        std::cerr << "picture_png: " << argv[3] << " not written: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_FreeSurface(s);
#endif
    return 0;
}
