#pragma once
// Floating-point numbers to and from text exactly as std::to_chars and std::from_chars do,
// also where the C++ library lacks their floating-point forms (the browser build's). The
// portable forms are always compiled so that a test can hold them to the library's.
#include <string>

namespace eng {

// The shortest text that reads back as the same value; fixed or scientific, whichever is
// shorter (fixed on a tie), as std::to_chars(first, last, value) writes it.
std::string shortestText(float v);
std::string shortestText(double v);
// The whole of s as a number, as std::from_chars(first, last, out) reads it in its general
// format; false when s is not exactly one number.
bool parseDoubleText(const std::string& s, double& out);

std::string shortestTextPortable(float v);
std::string shortestTextPortable(double v);
bool parseDoubleTextPortable(const std::string& s, double& out);

}  // namespace eng
