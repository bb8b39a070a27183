#pragma once
// A scratch folder for one test, removed afterwards.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/app/Engine.h"

namespace testing_support {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("tt-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Writes a file below the folder, making its parents.
    void write(const std::string& rel, const std::string& text) const {
        auto p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    // A headless engine's options over this folder: content in content/, the store in s.db,
    // rendered sounds kept in cache/, English, random numbers seeded.
    eng::EngineOptions engineOptions(eng::Language language = eng::Language::English) const {
        eng::EngineOptions o;
        o.contentDir = (path_ / "content").string();
        o.storePath = (path_ / "s.db").string();
        o.cacheDir = (path_ / "cache").string();
        o.headless = true;
        o.language = language;
        o.seed = 1;
        return o;
    }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
