#pragma once
// Line breaking and one-line fitting of label text, in the units of whatever measures it.
// Nothing here knows pixels or fonts: a label is laid out once in canvas units and every window
// size then draws the same lines, only larger or smaller.
#include <functional>
#include <string>
#include <vector>

namespace eng {

// The width of `cp` following `prev` (0 at the start of a line): its advance plus any kerning
// with the character before it.
using Advance = std::function<float(char32_t prev, char32_t cp)>;

// Breaks utf8 into lines no wider than `width` where it can. Breaks follow the Unicode
// line-breaking rules (UAX #14, strict for Japanese: small kana and the long-vowel mark never
// start a line); a newline always breaks. A run with no break allowed that is wider than a line
// breaks where it must (a long path), and a paragraph's last line is not left holding one or
// two characters when an earlier break lets it take more. Spaces at a break go. width <= 0:
// newlines only. Linear in the length of the text.
std::vector<std::string> breakLines(const std::string& utf8, float width, const Advance& advance);

// The width of one line of text.
float lineWidth(const std::string& utf8, const Advance& advance);

// A one-line label that must keep inside `width`: its text (newlines read as spaces), shrunk to
// fit down to `minScale` of its size, then cut short with an ellipsis at that size.
struct FittedLine {
    std::string text;
    float scale = 1;  // of the label's size
    bool cut = false;
};
// `advance` measures at the label's full size.
FittedLine fitLine(const std::string& utf8, float width, float minScale, const Advance& advance);

}  // namespace eng
