#include "platform/render/Fonts.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <iostream>
#include <set>
#include <vector>

namespace eng {

#ifndef __EMSCRIPTEN__
namespace {

// Hiragana "a" and the kanji of "kanji": a font that has both is taken to be a Japanese font.
constexpr FcChar32 kProbe[] = {0x3042, 0x6F22};

struct Found {
    std::string file;
    int index = 0;
};

bool hasJapaneseGlyphs(FcPattern* font) {
    FcCharSet* cs = nullptr;
    // The character set still belongs to the pattern, so it is not destroyed here.
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return false;
    for (FcChar32 c : kProbe)
        if (!FcCharSetHasChar(cs, c)) return false;
    return true;
}

bool fileOf(FcPattern* font, Found& out) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    // SDL_ttf must be able to open it (fontconfig also knows bitmap and Type 1 fonts).
    TTF_Font* f = TTF_OpenFontIndex(reinterpret_cast<const char*>(file), 16, index);
    if (!f) return false;
    TTF_CloseFont(f);
    // The path is copied because fontconfig's string lives only as long as its pattern, which the
    // callers destroy.
    out = {reinterpret_cast<const char*>(file), index};
    return true;
}

// Matching and sorting expect a pattern that has been through both substitutions: the configured
// rules first, then defaults for what is still unset. The caller destroys the result.
FcPattern* preparedPattern(FcConfig* cfg, const std::string& name) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pat) return nullptr;
    FcConfigSubstitute(cfg, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    return pat;
}

// The best match for the pattern; when it lacks Japanese glyphs, the first font of the
// pattern's sorted list that has them.
bool findJapanese(FcConfig* cfg, const std::string& name, Found& out, std::string& bestName) {
    FcPattern* pat = preparedPattern(cfg, name);
    if (!pat) return false;
    bool ok = false;
    FcResult res;
    if (FcPattern* m = FcFontMatch(cfg, pat, &res)) {
        // Noted even when this font is then rejected, so that the constructor's warning can name
        // it.
        FcChar8* file = nullptr;
        if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file)
            bestName = reinterpret_cast<const char*>(file);
        ok = hasJapaneseGlyphs(m) && fileOf(m, out);
        FcPatternDestroy(m);
    }
    if (!ok) {
        // FcTrue trims fonts that add no characters beyond those earlier in the list, which
        // shortens the search.
        if (FcFontSet* set = FcFontSort(cfg, pat, FcTrue, nullptr, &res)) {
            for (int i = 0; i < set->nfont && !ok; ++i)
                ok = hasJapaneseGlyphs(set->fonts[i]) && fileOf(set->fonts[i], out);
            FcFontSetDestroy(set);
        }
    }
    FcPatternDestroy(pat);
    return ok;
}

bool findAny(FcConfig* cfg, const std::string& name, Found& out) {
    FcPattern* pat = preparedPattern(cfg, name);
    if (!pat) return false;
    bool ok = false;
    FcResult res;
    if (FcPattern* m = FcFontMatch(cfg, pat, &res)) {
        ok = fileOf(m, out);
        FcPatternDestroy(m);
    }
    FcPatternDestroy(pat);
    return ok;
}

}  // namespace
#endif

Fonts::Fonts(const std::string& pattern) {
    if (TTF_Init() != 0) {
        std::cerr << "fonts: SDL_ttf did not start (" << TTF_GetError() << "); labels will not be drawn\n";
        return;
    }
    ttfInit_ = true;
#ifdef __EMSCRIPTEN__
    // A page has no fontconfig: the font is a file that comes with the game (FontsWeb.cpp).
    (void)pattern;
    file_ = webFontFile(&japanese_);
#else
    FcConfig* cfg = FcConfigGetCurrent();
    if (!cfg) {
        std::cerr << "fonts: fontconfig did not start; labels will not be drawn\n";
        return;
    }
    Found found;
    std::string best;
    if (findJapanese(cfg, pattern, found, best)) {
        japanese_ = true;
    } else {
        std::cerr << "fonts: no font with Japanese glyphs found through fontconfig \"" << pattern << "\""
                  << (best.empty() ? std::string() : " (best match " + best + " lacks them)")
                  << "; Japanese text will show as boxes. Install a Japanese font such as fonts-ipaexfont-gothic.\n";
        if (!findAny(cfg, "sans", found)) {
            std::cerr << "fonts: no usable font found through fontconfig \"sans\" either; labels will not be drawn\n";
            return;
        }
    }
    file_ = found.file;
    index_ = found.index;  // non-zero only for a face inside a collection
#endif
}

Fonts::~Fonts() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    if (ttfInit_) TTF_Quit();
}

TTF_Font* Fonts::font(int pixelSize) {
    if (file_.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(file_.c_str(), pixelSize, index_);
    // Light hinting fits glyphs to the pixel grid only vertically: advances then grow in step
    // with the size, and a line measured at one size is as wide, scaled, at any other.
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (!f) std::cerr << "fonts: " << file_ << " does not open at size " << pixelSize << ": " << TTF_GetError() << "\n";
    fonts_[pixelSize] = f;
    return f;
}

bool Fonts::nextCodePoint(const std::string& s, size_t& i, char32_t& cp) {
    if (i >= s.size()) return false;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // The lead byte's high bits give the length: 0xE3 starts three bytes, while a stray
    // continuation byte such as 0x81 gets 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        // A bad lead or a sequence cut off by the end of the text becomes U+FFFD and uses up one
        // byte, so decoding can pick up again at the next one.
        cp = 0xFFFD;
        ++i;
        return true;
    }
    char32_t v = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char c = byte(i + k);
        if ((c >> 6) != 0x2) {
            cp = 0xFFFD;
            ++i;
            return true;
        }
        // Each continuation byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
        v = v << 6 | (c & 0x3F);
    }
    // The smallest value each length may encode, indexed by length. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong; surrogates and values past 0x10FFFF are refused as well.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        cp = 0xFFFD;
        ++i;
        return true;
    }
    cp = v;
    i += len;
    return true;
}

// The reverse of nextCodePoint. The range of cp is not checked here, so callers must pass a valid
// code point.
std::string Fonts::toUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

namespace {

// The size text is measured at: large enough that rounding an advance to whole pixels is
// lost in the sum.
constexpr int kMeasurePx = 256;

}  // namespace

float Fonts::advanceEm(char32_t prev, char32_t cp) {
    TTF_Font* f = font(kMeasurePx);
    if (!f) return 0.5f;
    auto it = advances_.find(cp);
    if (it == advances_.end()) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        // A character with no glyph is drawn as the font's box; it takes the box's room.
        if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = kMeasurePx / 2;
        it = advances_.emplace(cp, float(advance) / kMeasurePx).first;
    }
    float kern = prev ? float(TTF_GetFontKerningSizeGlyphs32(f, prev, cp)) / kMeasurePx : 0.0f;
    return it->second + kern;
}

Advance Fonts::advanceAt(float size) {
    return [this, size](char32_t prev, char32_t cp) { return advanceEm(prev, cp) * size; };
}

std::vector<std::string> Fonts::layout(const std::string& utf8, float size, float width) {
    return breakLines(utf8, width, advanceAt(size));
}

FittedLine Fonts::fitLine(const std::string& utf8, float size, float width) {
    return eng::fitLine(utf8, width, kMinFitScale, advanceAt(size));
}

float Fonts::lineSkipEm() {
    TTF_Font* f = font(kMeasurePx);
    return f ? float(TTF_FontLineSkip(f)) / kMeasurePx : 1.2f;
}

float Fonts::fitBox(const std::string& utf8, float size, float width, float height, std::vector<std::string>* lines) {
    const float skip = lineSkipEm();
    // A tenth smaller at each try: a handful of layouts at most.
    float s = size;
    for (;;) {
        *lines = layout(utf8, s, width);
        const float next = s * 0.9f;
        if (float(lines->size()) * skip * s <= height || next < size * kMinFitScale) return s;
        s = next;
    }
}

bool Fonts::covers(const std::string& utf8, std::string* missing) {
    if (missing) missing->clear();
    // Which glyphs a face has does not depend on the size, so one size serves. With no font, every
    // character that is not a control character counts as missing.
    TTF_Font* f = font(16);
    bool all = true;
    std::set<char32_t> seen;
    size_t i = 0;
    char32_t cp = 0;
    while (nextCodePoint(utf8, i, cp)) {
        if (cp < 0x20 || cp == 0x7F) continue;
        // U+FFFD counts as missing even if the font draws it, so malformed text is not reported as
        // covered.
        bool has = f && cp != 0xFFFD && TTF_GlyphIsProvided32(f, cp);
        if (has) continue;
        all = false;
        // The set lists each missing character once, in order of first appearance.
        if (missing && seen.insert(cp).second) *missing += toUtf8(cp);
    }
    return all;
}

}  // namespace eng
