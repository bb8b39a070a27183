/*
 * Opens the path once and makes each check and read on that descriptor, so the kind and size
 * tested belong to the file being read.
 */
#include "platform/store/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

bool readRegularFile(const std::string& path, bool followLinks, int64_t maxBytes, std::string* bytes, std::string* why,
                     bool* missing) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would block here, before fstat could
    // refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW));
    // When links are followed, a dangling one counts as missing too.
    if (missing) *missing = fd < 0 && errno == ENOENT;
    if (fd < 0) {
        *why = errno == ELOOP ? "a link, not a file" : std::strerror(errno);
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) *why = "not a regular file";
    if (ok && st.st_size > maxBytes) {
        ok = false;
        *why = "far larger than it can be";
    }
    if (ok) {
        bytes->resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        // A read may return less than asked: 60 of 100 bytes leaves 40 for the next pass. Zero
        // means the file shrank after fstat.
        while (got < bytes->size()) {
            const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        ok = got == bytes->size();
        if (!ok) *why = "cut short while reading";
    }
    ::close(fd);
    return ok;
}

}  // namespace eng
