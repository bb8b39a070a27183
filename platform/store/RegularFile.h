#pragma once
// Reading a file the game keeps beside its save (the save itself, its backups, the window's
// settings) without ever waiting on something that is not a file.
#include <cstdint>
#include <string>

namespace eng {

// The whole of path into bytes, when it is a regular file of at most maxBytes: a FIFO or a
// device is refused before anything reads it, and a link is followed only when followLinks.
// False otherwise, with why; *missing (when given) tells a name that holds nothing at all.
bool readRegularFile(const std::string& path, bool followLinks, int64_t maxBytes, std::string* bytes, std::string* why,
                     bool* missing = nullptr);

}  // namespace eng
