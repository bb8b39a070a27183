#pragma once
// Rendered clips kept on disk between runs, so that a start after the first reads its sounds
// instead of synthesising them again. A clip is found by its sound file's text: a file of the
// cache holds the text it was rendered from, the rate and the synthesiser's version, and a
// hash of its samples; anything that does not match in full is refused (and rendered anew).
// The cache is only a saving: a folder that cannot be made or written costs the saving and
// nothing else.
#include <filesystem>
#include <string>

namespace eng {

struct Clip;

class ClipCache {
public:
    // An empty folder keeps nothing.
    explicit ClipCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The user's cache folder for a game whose folders are called `game`: $XDG_CACHE_HOME/game,
    // else ~/.cache/game; empty when neither can be told or the game gives no name.
    static std::filesystem::path defaultFolder(const std::string& game);

    // Fills out.samples and out.rate from the clip rendered from `text` at `rate`; false
    // when there is none or it does not match.
    bool load(const std::string& text, int rate, Clip& out) const;
    // Keeps the clip for the next run; false when it could not be written.
    bool store(const std::string& text, const Clip& clip) const;

    // Where the clip rendered from `text` at `rate` is kept.
    std::filesystem::path fileFor(const std::string& text, int rate) const;
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace eng
