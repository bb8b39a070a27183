#pragma once
// The resource resolver: a resource path such as "Prefabs/Stage/House/House01" names
// content/Prefabs/Stage/House/House01.json. Paths are confined to the content folder.
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace eng {

class Resources {
public:
    explicit Resources(std::filesystem::path contentDir);

    // True when the resource path is safe: relative, no "..", no NUL, no backslash, no
    // empty or "." components.
    static bool isSafePath(const std::string& resourcePath);

    // The file for a resource path and extension (".json"), or nothing when the path is not
    // safe or no such file exists.
    std::optional<std::filesystem::path> resolve(const std::string& resourcePath,
                                                 const std::string& extension = ".json") const;

    // Reads the whole text of a resource; nothing when absent or not safe.
    std::optional<std::string> loadText(const std::string& resourcePath, const std::string& extension = ".json") const;

    // Reports a content problem once per (file, message) on stderr.
    void reportOnce(const std::string& where, const std::string& message);
    void reportOnce(const std::string& line);

    const std::filesystem::path& contentDir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::set<std::string> reported_;
};

}  // namespace eng
