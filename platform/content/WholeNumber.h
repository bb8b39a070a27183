#pragma once
// The one rule for a whole number written as text, wherever it comes from (content, the save,
// driver scripts, the command line, the content linter): an optional "+" or "-", then one or
// more decimal digits, and nothing else: no blanks, no group separators, no hex. A value
// outside the range of the type it is read into is refused, never wrapped.
#include <charconv>
#include <concepts>
#include <string_view>

namespace eng {

template <std::integral T>
bool parseWholeNumber(std::string_view s, T& out) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // from_chars takes a "-" of its own; after a "+" only digits may follow.
        if (s.empty() || s.front() < '0' || s.front() > '9') return false;
    }
    if (s.empty()) return false;
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    out = v;
    return true;
}

}  // namespace eng
