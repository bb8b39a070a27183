/*
 * Keeps each rendered clip in one binary file made of a Header, the description text and the raw
 * samples. load and store both take the file's name from fileFor, which hashes the text, and both
 * rely on the same layout. The hash only finds the file: load then compares the header, the size,
 * the text and the sample hash before it touches the caller's clip. store writes under a temporary
 * name and renames, so runs can share the folder without a lock.
 */
#include "platform/audio/ClipCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/audio/Audio.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'T', 'T', 'C', 'L', 'I', 'P', '\0', '\1'};
// Numbers are written in the machine's own order. A machine of the opposite order reads this as
// 0x04030201 and refuses the file.
constexpr uint32_t kByteOrder = 0x01020304;

// Written and read as raw memory: 8 + 4 * 4 + 3 * 8 = 48 bytes. Changing a field changes the file
// layout, so kMagic should change with it.
struct Header {
    char magic[8];
    uint32_t byteOrder;
    uint32_t synthVersion;
    uint32_t rate;
    // Fills the gap that puts the 64-bit fields at offset 24; store writes it as zero and load
    // ignores it.
    uint32_t reserved;
    uint64_t textBytes;
    uint64_t sampleCount;
    uint64_t sampleHash;
};

uint64_t textHash(const std::string& s) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Eight bytes at a step: a few megabytes of samples are checked in about a millisecond.
uint64_t sampleHash(const std::vector<int16_t>& samples) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ samples.size();
    const size_t words = samples.size() / 4;
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
    for (size_t i = 0; i < words; ++i) {
        uint64_t w;
        // Copied rather than read through a cast pointer, since the samples are only sure to be
        // aligned for int16_t.
        std::memcpy(&w, bytes + i * 8, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    // The up to three samples left over: of 10 samples, two words cover 0 to 7 and this loop takes
    // 8 and 9.
    for (size_t i = words * 4; i < samples.size(); ++i) h = (h ^ uint16_t(samples[i])) * 0xc4ceb9fe1a85ec53ull;
    return h;
}

struct File {
    std::FILE* f;
    explicit File(std::FILE* file) : f(file) {}
    ~File() {
        if (f) std::fclose(f);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
};

}  // namespace

fs::path ClipCache::defaultFolder(const std::string& game) {
    // A name that is not one plain folder would put the cache somewhere else.
    if (game.empty() || game == "." || game == ".." || game.find('/') != std::string::npos) return {};
    // A relative path is passed over, as it would move the cache with the working directory.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return fs::path(xdg) / game;
    if (const char* home = std::getenv("HOME"); home && *home == '/') return fs::path(home) / ".cache" / game;
    return {};
}

fs::path ClipCache::fileFor(const std::string& text, int rate) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%d.clip", static_cast<unsigned long long>(textHash(text)), rate);
    return folder_ / "sounds" / name;
}

bool ClipCache::load(const std::string& text, int rate, Clip& out) const {
    if (folder_.empty()) return false;
    // Only a regular file is read: a FIFO or a device under the name would wait for ever.
    const int fd = ::open(fileFor(text, rate).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    // Asks about the open descriptor, not the name, so the file checked is the file read.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // From here the stream owns fd and File closes both; only a failed fdopen leaves fd to be
    // closed by hand.
    File file(fdopen(fd, "rb"));
    if (!file.f) {
        ::close(fd);
        return false;
    }
    Header h;
    if (std::fread(&h, sizeof h, 1, file.f) != 1) return false;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.byteOrder != kByteOrder ||
        h.synthVersion != synthesizerVersion() || h.rate != uint32_t(rate) || h.textBytes != text.size())
        return false;
    // The whole file must be exactly header, text and samples: nothing missing, nothing more.
    const auto size = static_cast<uint64_t>(st.st_size);
    // The cap keeps sampleCount * 2 from overflowing. With 100 bytes of text and 1000 samples the
    // size must be 48 + 100 + 2000 = 2148. This also bounds the allocation below by the file's
    // real size.
    if (h.sampleCount > (uint64_t(1) << 40) || size != sizeof h + h.textBytes + h.sampleCount * 2) return false;
    std::string kept(text.size(), '\0');
    if (!text.empty() && std::fread(kept.data(), 1, kept.size(), file.f) != kept.size()) return false;
    // Two texts can share a hash and so a file name; comparing the text itself keeps one from
    // playing the other's sound.
    if (kept != text) return false;
    std::vector<int16_t> samples(h.sampleCount);
    if (!samples.empty() && std::fread(samples.data(), 2, samples.size(), file.f) != samples.size()) return false;
    if (sampleHash(samples) != h.sampleHash) return false;
    out.samples = std::move(samples);
    out.rate = rate;
    return true;
}

bool ClipCache::store(const std::string& text, const Clip& clip) const {
    if (folder_.empty()) return false;
    const fs::path target = fileFor(text, clip.rate);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.byteOrder = kByteOrder;
    h.synthVersion = synthesizerVersion();
    h.rate = uint32_t(clip.rate);
    h.textBytes = text.size();
    h.sampleCount = clip.samples.size();
    h.sampleHash = sampleHash(clip.samples);
    // Written aside and renamed into place: a run reading the cache at the same time sees the
    // old file or the new one whole, never a part.
    fs::path part = target;
    // The process id and a random number keep two writers of the same clip out of each other's
    // part file.
    part += ".part-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device()());
    bool ok = false;
    {
        File file(std::fopen(part.c_str(), "wb"));
        if (!file.f) return false;
        ok = std::fwrite(&h, sizeof h, 1, file.f) == 1 &&
             (text.empty() || std::fwrite(text.data(), 1, text.size(), file.f) == text.size()) &&
             (clip.samples.empty() ||
              std::fwrite(clip.samples.data(), 2, clip.samples.size(), file.f) == clip.samples.size());
        // Closed by hand because buffered data may fail to reach the disk only now. f is then
        // cleared so that the destructor does not close it again.
        ok = std::fclose(file.f) == 0 && ok;
        file.f = nullptr;
    }
    if (ok) fs::rename(part, target, ec);
    if (!ok || ec) {
        fs::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace eng
