/*
 * Turns resource paths into files under one content folder, reads their text and prints content
 * problems. Loading goes through resolve, which checks the spelling of the path first and then
 * where the file really lies on disk. Both report overloads share one set of lines already
 * printed, which lasts as long as the object.
 */
#include "platform/content/Resources.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace eng {

Resources::Resources(std::filesystem::path contentDir) : dir_(std::move(contentDir)) {}

bool Resources::isSafePath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.back() == '/') return false;
    if (p.find('\0') != std::string::npos || p.find('\\') != std::string::npos) return false;
    if (p.find(':') != std::string::npos) return false;  // no drive letters or URLs
    size_t start = 0;
    // Splitting "a/b" gives "a", then "b"; the last part sets start to size + 1, which ends the
    // loop.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::resolve(const std::string& resourcePath,
                                                        const std::string& extension) const {
    if (!isSafePath(resourcePath)) return std::nullopt;
    std::filesystem::path file = dir_ / (resourcePath + extension);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    // A symlink inside content/ must not lead out of it.
    auto real = std::filesystem::weakly_canonical(file, ec);
    auto base = std::filesystem::weakly_canonical(dir_, ec);
    if (ec) return std::nullopt;
    // The relative form starts with ".." when the real file lies outside the folder, and is empty
    // when no relative form exists. With base /c, /d/x becomes "../d/x" and is refused.
    auto rel = real.lexically_relative(base);
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return file;
}

std::optional<std::string> Resources::loadText(const std::string& resourcePath, const std::string& extension) const {
    auto file = resolve(resourcePath, extension);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Resources::reportOnce(const std::string& line) {
    if (!reported_.insert(line).second) return;
    std::cerr << line << "\n";
}

void Resources::reportOnce(const std::string& where, const std::string& message) {
    // The newline keeps the two parts apart, so "a" + "bc" and "ab" + "c" count as different
    // problems.
    std::string key = where + "\n" + message;
    if (!reported_.insert(key).second) return;
    std::cerr << where << ": " << message << "\n";
}

}  // namespace eng
