#pragma once
// The small text rules of driver scripts: splitting a line into words and comparing values.
#include <string>
#include <vector>

namespace eng {

// Splits one script line into words. Words are separated by spaces or tabs; double quotes
// group text with spaces (\" \\ and \n inside); a '#' that starts a word outside quotes starts
// a comment. False with err set on an unterminated quote.
bool splitScriptWords(const std::string& line, std::vector<std::string>& words, std::string& err);

// Whether s is a plain decimal number ("12", "-0.5", "1e7", "+3"): no spaces, no hex, no inf.
bool isScriptNumber(const std::string& s);

// Compares two values with one of == != < <= > >=. Both numbers: as numbers (exactly when
// both are whole numbers that fit 64 bits); otherwise as text. False when op is unknown.
bool compareScriptValues(const std::string& lhs, const std::string& op, const std::string& rhs, bool& result);

}  // namespace eng
