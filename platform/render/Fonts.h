#pragma once
// The font for labels, found through fontconfig. The game shows Japanese, so a font with
// Japanese glyphs is wanted; without one, text is still drawn in a Latin font.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/TextLayout.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class Fonts {
public:
    // `pattern` is a fontconfig name; the font it gives must have kana and kanji.
    explicit Fonts(const std::string& pattern = "sans:lang=ja");
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // A font file was found and opens.
    bool ok() const { return !file_.empty(); }
    bool hasJapanese() const { return japanese_; }
    const std::string& file() const { return file_; }

    // The font at a pixel size (clamped to 1..512), opened once; null when there is no font.
    TTF_Font* font(int pixelSize);

    // Whether every code point of utf8 has a glyph in the chosen font. Line breaks and other
    // control characters need none. When some are missing, *missing gets each missing
    // character once, in order of appearance (invalid UTF-8 shows as U+FFFD).
    bool covers(const std::string& utf8, std::string* missing = nullptr);

    // Text is measured in the units of its size (a label's canvas units), never in a window's
    // pixels, so that a label breaks into the same lines at every window size. The widths come
    // from the font at one large size with light hinting, whose advances scale with the size.
    // The width of cp after prev, at size 1 (kerning included).
    float advanceEm(char32_t prev, char32_t cp);
    // Measures text at `size`.
    Advance advanceAt(float size);
    // The lines of utf8 at `size` in a box `width` wide (0: breaks at newlines only).
    std::vector<std::string> layout(const std::string& utf8, float size, float width);
    // A one-line label at `size` in a box `width` wide: shrunk down to kMinFitScale of its size,
    // then cut with an ellipsis.
    static constexpr float kMinFitScale = 0.6f;
    FittedLine fitLine(const std::string& utf8, float size, float width);
    // The distance from one line to the next, at size 1.
    float lineSkipEm();
    // The size, at most `size` and down to kMinFitScale of it, at which utf8's lines in a box
    // `width` wide take no more than `height`; *lines gets them.
    float fitBox(const std::string& utf8, float size, float width, float height, std::vector<std::string>* lines);

    // Next code point of s from byte i (advanced past it); false at the end. Invalid
    // sequences give U+FFFD and skip one byte.
    static bool nextCodePoint(const std::string& s, size_t& i, char32_t& cp);
    static std::string toUtf8(char32_t cp);

private:
    bool ttfInit_ = false;
    bool japanese_ = false;
    std::string file_;
    int index_ = 0;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<char32_t, float> advances_;
};

#ifdef __EMSCRIPTEN__
// The font file of the browser build, empty when there is none; *japanese tells whether it
// has Japanese glyphs.
std::string webFontFile(bool* japanese);
#endif

}  // namespace eng
