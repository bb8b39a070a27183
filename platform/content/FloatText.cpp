#include "platform/content/FloatText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {

// Digits and exponent of the shortest %e form that reads back as v: "d.ddd" with the point
// taken out, and the power of ten of its first digit.
template <typename T>
void shortestDigits(T v, std::string& digits, int& exponent) {
    constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
    char buf[64];
    for (int p = 1; p <= kMaxDigits; ++p) {
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, double(v));
        const T back = sizeof(T) == 4 ? T(std::strtof(buf, nullptr)) : T(std::strtod(buf, nullptr));
        if (back == v || p == kMaxDigits) break;
    }
    const std::string s = buf;
    const size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9') digits += s[i];
    exponent = std::atoi(s.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <typename T>
std::string portable(T v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    std::string sign = std::signbit(v) ? "-" : "";
    if (std::isinf(v)) return sign + "inf";
    if (v == 0) return sign + "0";
    std::string digits;
    int exp = 0;
    shortestDigits(std::fabs(v), digits, exp);
    const int n = int(digits.size());
    // Scientific: d[.ddd]e(+|-)XX, at least two digits of exponent.
    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    sci += e;
    // Fixed: every digit, padded with zeros on the side the point needs.
    std::string fixed;
    if (exp >= n - 1) {
        // A whole number is written out exactly, every digit of the value itself.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", double(std::fabs(v)));
        fixed = whole;
    } else if (exp >= 0)
        fixed = digits.substr(0, size_t(exp + 1)) + "." + digits.substr(size_t(exp + 1));
    else
        fixed = "0." + std::string(size_t(-exp - 1), '0') + digits;
    return sign + (fixed.size() <= sci.size() ? fixed : sci);
}

}  // namespace

std::string shortestTextPortable(float v) {
    return portable(v);
}
std::string shortestTextPortable(double v) {
    return portable(v);
}

bool parseDoubleTextPortable(const std::string& s, double& out) {
    // from_chars takes no leading space or plus sign, and in its general format no "0x".
    size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    if (i >= s.size() || !(std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' ||
                           std::isalpha(static_cast<unsigned char>(s[i]))))
        return false;
    if (s.size() > i + 1 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) return false;
    if (s.find_first_of(" \t\n\v\f\r") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return false;
    // strtod calls a subnormal result a range error as well; from_chars takes it.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return false;
    out = v;
    return true;
}

#if defined(__cpp_lib_to_chars) || !defined(__EMSCRIPTEN__)
std::string shortestText(float v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
std::string shortestText(double v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
bool parseDoubleText(const std::string& s, double& out) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}
#else
std::string shortestText(float v) {
    return shortestTextPortable(v);
}
std::string shortestText(double v) {
    return shortestTextPortable(v);
}
bool parseDoubleText(const std::string& s, double& out) {
    return parseDoubleTextPortable(s, out);
}
#endif

}  // namespace eng
