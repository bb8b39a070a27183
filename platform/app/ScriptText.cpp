/*
 * Cuts a script line into words and compares two values held as text. Both entry points work from
 * their arguments alone and share no state. A comparison picks its method from the shape of the
 * operands: 64-bit integers, then long double, then plain text. Its answer goes to result, while
 * the return value tells only whether the operator was known.
 */
#include "platform/app/ScriptText.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "platform/content/WholeNumber.h"

namespace eng {

bool splitScriptWords(const std::string& line, std::vector<std::string>& words, std::string& err) {
    words.clear();
    size_t i = 0, n = line.size();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < n) {
        while (i < n && space(line[i])) ++i;
        if (i >= n || line[i] == '#') break;
        // Quoted and bare pieces that touch build one word: a"b c"d gives the single word ab cd,
        // and "" alone gives an empty word, which is still pushed.
        std::string word;
        while (i < n && !space(line[i])) {
            char c = line[i];
            if (c != '"') {
                word += c;
                ++i;
                continue;
            }
            size_t open = i++;
            bool closed = false;
            while (i < n) {
                char q = line[i];
                if (q == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // A backslash before any other character stays in the word as it is, so "a\d"
                // keeps all three characters.
                if (q == '\\' && i + 1 < n) {
                    char e = line[i + 1];
                    if (e == '"' || e == '\\') {
                        word += e;
                        i += 2;
                        continue;
                    }
                    if (e == 'n') {
                        word += '\n';
                        i += 2;
                        continue;
                    }
                }
                word += q;
                ++i;
            }
            if (!closed) {
                // The column counts from 1. Words finished before the bad quote remain in words.
                err = "the quote opened at column " + std::to_string(open + 1) + " is not closed";
                return false;
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool isScriptNumber(const std::string& s) {
    size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "-" fail.
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exp = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++exp;
        if (exp == 0) return false;
    }
    return i == n;
}

namespace {

bool wholeNumber(const std::string& s, int64_t& out) {
    return parseWholeNumber(s, out);
}

// Leaves result untouched when op is unknown.
template <class T>
bool applyOp(const T& a, const std::string& op, const T& b, bool& result) {
    if (op == "==")
        result = a == b;
    else if (op == "!=")
        result = a != b;
    else if (op == "<")
        result = a < b;
    else if (op == "<=")
        result = a <= b;
    else if (op == ">")
        result = a > b;
    else if (op == ">=")
        result = a >= b;
    else
        return false;
    return true;
}

}  // namespace

bool compareScriptValues(const std::string& lhs, const std::string& op, const std::string& rhs, bool& result) {
    // One side that is not a number makes both text: "10" > "9" holds, but "10" > "9a" does not,
    // because '1' sorts before '9'.
    if (isScriptNumber(lhs) && isScriptNumber(rhs)) {
        // 64-bit values (wall-clock ticks, gold) would lose their last digits in a double.
        int64_t a, b;
        if (wholeNumber(lhs, a) && wholeNumber(rhs, b)) return applyOp(a, op, b, result);
        // Reached when a side is not a 64-bit whole number: "1.50" and "1.5" are equal here though
        // they differ as text.
        long double x = std::strtold(lhs.c_str(), nullptr), y = std::strtold(rhs.c_str(), nullptr);
        return applyOp(x, op, y, result);
    }
    return applyOp(lhs, op, rhs, result);
}

}  // namespace eng
