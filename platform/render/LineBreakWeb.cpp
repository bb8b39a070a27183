// Line-break opportunities by a short rule set, for the browser build (platform/render/web/
// linebreak.h says why). Compiled everywhere so that a test can hold it to the library's rules.
#include <cstddef>
#include <string>

#include "platform/render/Fonts.h"

namespace {

enum : char { kMust = 0, kAllow = 1, kNo = 2, kInside = 3 };

bool isSpace(char32_t c) {
    return c == U' ' || c == 0x3000;
}

bool isBreakAfterMark(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Closing marks, small kana and the like: never the first of a line.
bool noStart(char32_t c) {
    static const std::u32string marks =
        U"、。，．・：；？！ー）」』】〕〉》〙〗｝］’”ゝゞヽヾ々ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ…‥〜～"
        U",.!?:;)]}%/'\"";
    return marks.find(c) != std::u32string::npos;
}

// Opening marks: never the last of a line.
bool noEnd(char32_t c) {
    static const std::u32string marks = U"（「『【〔〈《〘〖｛［‘“([{$'\"";
    return marks.find(c) != std::u32string::npos;
}

// Characters set one by one, with a break allowed on either side.
bool isIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace

extern "C" void tt_simple_linebreaks(const unsigned char* s, size_t len, char* brks) {
    const std::string text(reinterpret_cast<const char*>(s), len);
    std::u32string cps;
    std::basic_string<size_t> last;  // the last byte of each code point
    for (size_t i = 0; i < len;) {
        char32_t cp;
        eng::Fonts::nextCodePoint(text, i, cp);
        cps += cp;
        last += i - 1;
    }
    for (size_t i = 0; i < len; ++i) brks[i] = kInside;
    for (size_t k = 0; k < cps.size(); ++k) {
        char b = kNo;
        if (k + 1 == cps.size()) {
            b = kMust;
        } else {
            const char32_t a = cps[k], n = cps[k + 1];
            if (isBreakAfterMark(a) && !(a == U'\r' && n == U'\n'))
                b = kMust;
            else if (isSpace(n) || noStart(n) || noEnd(a))
                b = kNo;
            else if (isSpace(a) || isIdeographic(a) || isIdeographic(n))
                b = kAllow;
            else if (a == U'-' && n > U' ' && !(n >= U'0' && n <= U'9'))
                b = kAllow;
        }
        brks[last[k]] = b;
    }
}
