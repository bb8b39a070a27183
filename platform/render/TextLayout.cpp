#include "platform/render/TextLayout.h"

#include <linebreak.h>

#include <mutex>
#include <utility>

#include "platform/render/Fonts.h"

namespace eng {

namespace {

// Breaks may be a little over the width through rounding of the sums alone: a line that fills
// its box exactly (ten full-width characters in ten characters' room) still fits.
float slack(float width) {
    return width * 1e-4f + 1e-4f;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Characters that end a line (UAX #14 classes BK, CR, LF, NL): they take no room and are not shown.
bool isTerminator(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// UAX #14 class CJ: small kana, the long-vowel mark and their half-width forms. The library
// reads them as ideographs (a break before them allowed); Japanese set strictly never starts a
// line with one.
bool isConditionalJapaneseStarter(char32_t c) {
    switch (c) {
        case 0x3041:
        case 0x3043:
        case 0x3045:
        case 0x3047:
        case 0x3049:
        case 0x3063:
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x308E:
        case 0x3095:
        case 0x3096:
        case 0x30A1:
        case 0x30A3:
        case 0x30A5:
        case 0x30A7:
        case 0x30A9:
        case 0x30C3:
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
        case 0x30EE:
        case 0x30F5:
        case 0x30F6:
        case 0x30FC:
            return true;
        default:
            return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF70);
    }
}

// Marks that belong to the character before them: a forced break never goes in front of one.
bool isJoiner(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D || c == 0x3099 || c == 0x309A ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool isPunctuation(char32_t c) {
    if (c < 0x80)
        return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
               (c >= 0x7B && c <= 0x7E);
    return (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) || c == 0x30FB ||
           (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
           (c >= 0xFF5B && c <= 0xFF65);
}

struct Decoded {
    std::u32string cps;
    std::vector<size_t> at;  // byte offset of each code point, and the text's length last
};

Decoded decode(const std::string& s) {
    Decoded d;
    d.cps.reserve(s.size());
    d.at.reserve(s.size() + 1);
    char32_t cp = 0;
    for (size_t i = 0; i < s.size();) {
        d.at.push_back(i);
        Fonts::nextCodePoint(s, i, cp);
        d.cps += cp;
    }
    d.at.push_back(s.size());
    return d;
}

// brk[k]: what UAX #14 allows between code points k - 1 and k.
std::vector<char> breakOpportunities(const std::string& s, const Decoded& d) {
    static std::once_flag once;
    std::call_once(once, init_linebreak);
    const size_t n = d.cps.size();
    std::vector<char> brk(n + 1, LINEBREAK_NOBREAK);
    if (n == 0) return brk;
    std::string perByte(s.size(), LINEBREAK_NOBREAK);
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(s.data()), s.size(), nullptr, perByte.data());
    for (size_t k = 1; k < n; ++k) {
        char b = perByte[d.at[k] - 1];
        if (b == LINEBREAK_INSIDEACHAR) b = LINEBREAK_NOBREAK;
        if (b == LINEBREAK_ALLOWBREAK && isConditionalJapaneseStarter(d.cps[k])) b = LINEBREAK_NOBREAK;
        // The library knows only a few line ends as mandatory; every one of ours is.
        if (isTerminator(d.cps[k - 1]) && !(d.cps[k - 1] == U'\r' && d.cps[k] == U'\n')) b = LINEBREAK_MUSTBREAK;
        brk[k] = b;
    }
    return brk;
}

class Breaker {
public:
    Breaker(const std::string& s, float width, const Advance& advance)
        : s_(s), d_(decode(s)), brk_(breakOpportunities(s, d_)), width_(width), advance_(advance) {}

    std::vector<std::string> run() {
        const size_t n = d_.cps.size();
        if (n == 0) return {};
        const bool limited = width_ > 0;
        const float room = width_ + slack(width_);
        size_t start = 0, opp = kNone;
        float w = 0, wAtOpp = 0;
        for (size_t k = 0; k < n; ++k) {
            if (k > start && brk_[k] == LINEBREAK_MUSTBREAK) {
                emit(start, k);
                endParagraph();
                start = k;
                w = 0;
                opp = kNone;
            } else if (k > start && brk_[k] == LINEBREAK_ALLOWBREAK) {
                opp = k;
                wAtOpp = w;
            }
            const char32_t c = d_.cps[k];
            if (isTerminator(c)) continue;
            float a = advance_(k > start ? d_.cps[k - 1] : 0, c);
            if (limited && k > start && !isSpace(c) && w + a > room) {
                if (opp != kNone) {
                    emit(start, opp);
                    start = opp;
                    w -= wAtOpp;
                    opp = kNone;
                }
                // Still too wide: the run has no break of its own, so it breaks here.
                if (k > start && w + a > room && !isJoiner(c)) {
                    emit(start, k);
                    start = k;
                    w = 0;
                    a = advance_(0, c);
                }
            }
            w += a;
        }
        emit(start, n);
        endParagraph();
        std::vector<std::string> out;
        out.reserve(lines_.size());
        for (auto [a, b] : lines_) out.push_back(s_.substr(d_.at[a], d_.at[b] - d_.at[a]));
        return out;
    }

private:
    static constexpr size_t kNone = size_t(-1);
    const std::string& s_;
    Decoded d_;
    std::vector<char> brk_;
    float width_;
    const Advance& advance_;
    std::vector<std::pair<size_t, size_t>> lines_;  // code point ranges, ends trimmed
    size_t paragraphStart_ = 0;                     // first line of the paragraph under way

    size_t trimmedEnd(size_t a, size_t b) const {
        while (b > a && (isSpace(d_.cps[b - 1]) || isTerminator(d_.cps[b - 1]))) --b;
        return b;
    }
    void emit(size_t a, size_t b) { lines_.push_back({a, trimmedEnd(a, b)}); }

    // Characters shown between a and b, and how many of them are not punctuation.
    size_t shown(size_t a, size_t b) const {
        size_t count = 0;
        for (size_t k = a; k < b; ++k)
            if (!isSpace(d_.cps[k])) ++count;
        return count;
    }
    size_t letters(size_t a, size_t b) const {
        size_t count = 0;
        for (size_t k = a; k < b; ++k)
            if (!isSpace(d_.cps[k]) && !isPunctuation(d_.cps[k])) ++count;
        return count;
    }
    bool orphan(size_t a, size_t b) const { return shown(a, b) <= 2 || letters(a, b) == 0; }
    float width(size_t a, size_t b) const {
        float w = 0;
        for (size_t k = a; k < b; ++k) w += advance_(k > a ? d_.cps[k - 1] : 0, d_.cps[k]);
        return w;
    }

    // A last line of one or two characters, or of punctuation alone ("た。"), takes characters
    // from the line before when an earlier break there leaves that line more than an orphan.
    void endParagraph() {
        const size_t count = lines_.size() - paragraphStart_;
        if (count >= 2) {
            auto& last = lines_.back();
            auto& prev = lines_[lines_.size() - 2];
            if (orphan(last.first, last.second)) {
                for (size_t j = last.first; j-- > prev.first + 1;) {
                    if (brk_[j] != LINEBREAK_ALLOWBREAK || orphan(j, last.second)) continue;
                    if (width(j, last.second) <= width_ + slack(width_) && !orphan(prev.first, j)) {
                        prev.second = trimmedEnd(prev.first, j);
                        last.first = j;
                    }
                    break;
                }
            }
        }
        paragraphStart_ = lines_.size();
    }
};

}  // namespace

std::vector<std::string> breakLines(const std::string& utf8, float width, const Advance& advance) {
    return Breaker(utf8, width, advance).run();
}

float lineWidth(const std::string& utf8, const Advance& advance) {
    float w = 0;
    char32_t prev = 0, cp = 0;
    for (size_t i = 0; Fonts::nextCodePoint(utf8, i, cp);) {
        w += advance(prev, cp);
        prev = cp;
    }
    return w;
}

FittedLine fitLine(const std::string& utf8, float width, float minScale, const Advance& advance) {
    FittedLine out;
    out.text.reserve(utf8.size());
    {
        char32_t cp = 0;
        bool space = false;
        for (size_t i = 0; Fonts::nextCodePoint(utf8, i, cp);) {
            if (isTerminator(cp)) {
                if (!space) out.text += ' ';
                space = true;
                continue;
            }
            space = false;
            out.text += Fonts::toUtf8(cp);
        }
    }
    if (width <= 0) return out;
    const float w = lineWidth(out.text, advance);
    if (w <= width + slack(width)) return out;
    if (w * minScale <= width + slack(width)) {
        out.scale = width / w;
        return out;
    }
    // At the smallest size it still does not fit: keep what does, and say the rest is left out.
    // A short bracketed ending (a count: "(8)") says as much as the start, so it stays and the
    // cut goes before it.
    out.scale = minScale;
    out.cut = true;
    const float room = width / minScale + slack(width);
    const Decoded d = decode(out.text);
    const size_t n = d.cps.size();
    size_t tail = n;
    if (n > 0 && (d.cps[n - 1] == U')' || d.cps[n - 1] == U'\uFF09')) {
        for (size_t k = n - 1; k-- > 0 && n - k <= 8;)
            if (d.cps[k] == U'(' || d.cps[k] == U'\uFF08') {
                tail = k;
                break;
            }
    }
    auto widthOf = [&](size_t a, size_t b) {
        float w = 0;
        for (size_t k = a; k < b; ++k) w += advance(k > a ? d.cps[k - 1] : 0, d.cps[k]);
        return w;
    };
    const float ellipsis = advance(0, U'\u2026');
    float headRoom = room - ellipsis - widthOf(tail, n);
    if (tail < n && headRoom < ellipsis) {
        tail = n;  // the ending alone would fill the line: cut at the end as any other text
        headRoom = room - ellipsis;
    }
    size_t kept = 0;
    for (float used = 0; kept < tail; ++kept) {
        const float a = advance(kept ? d.cps[kept - 1] : 0, d.cps[kept]);
        if (used + a > headRoom) break;
        used += a;
    }
    while (kept > 0 && isSpace(d.cps[kept - 1])) --kept;
    out.text = out.text.substr(0, d.at[kept]) + "\u2026" + out.text.substr(d.at[tail]);
    return out;
}

}  // namespace eng
