// The browser build's font: no fontconfig there, so the game's files carry it.
#ifdef __EMSCRIPTEN__
#include <SDL_ttf.h>

#include <iostream>

#include "platform/render/Fonts.h"

namespace eng {

std::string webFontFile(bool* japanese) {
    // The page's copy (subset to the characters the game shows), then the font the desktop
    // uses, which the node build reads straight from the machine.
    const char* candidates[] = {"/fonts/game.ttf",
#ifdef TT_WEB_DESKTOP_FONT
                                TT_WEB_DESKTOP_FONT
#endif
    };
    for (const char* file : candidates) {
        TTF_Font* f = TTF_OpenFont(file, 16);
        if (!f) continue;
        // Hiragana "a" and the kanji of "kanji", as the desktop's lookup asks of a Japanese font.
        *japanese = TTF_GlyphIsProvided32(f, 0x3042) && TTF_GlyphIsProvided32(f, 0x6F22);
        TTF_CloseFont(f);
        return file;
    }
    std::cerr << "fonts: no font file found; labels will not be drawn\n";
    *japanese = false;
    return "";
}

}  // namespace eng
#endif
