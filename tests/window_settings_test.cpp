// The window's remembered size: a file in a bad state costs the remembered size, never the
// start, and a write never goes through whatever lies under the new file's name.
#include "platform/app/WindowSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(WindowSettingsFile, WhatCannotBeReadOpensTheFirstWindowAndWritesDoNotFollowLinks) {
    testing_support::TempDir dir;
    const std::string path = (dir.path() / "window.json").string();

    // Missing: the first run, nothing to say.
    testing::internal::CaptureStderr();
    EXPECT_EQ(eng::readWindowSettings(path).w, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    ASSERT_TRUE(eng::writeWindowSettings(path, {500, 900, true}));
    const eng::WindowSettings back = eng::readWindowSettings(path);
    EXPECT_EQ(back.w, 500);
    EXPECT_EQ(back.h, 900);
    EXPECT_TRUE(back.fullscreen);

    // A link left at the new file's name is replaced, not written through.
    dir.write("victim", "keep me");
    fs::create_symlink(dir.path() / "victim", path + ".new");
    ASSERT_TRUE(eng::writeWindowSettings(path, {600, 1000, false}));
    EXPECT_EQ(readAll(dir.path() / "victim"), "keep me");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_FALSE(fs::exists(path + ".new"));
    EXPECT_EQ(eng::readWindowSettings(path).w, 600);

    // A folder or a FIFO in the file's place: the defaults, said once, and no abort.
    fs::remove(path);
    fs::create_directories(fs::path(path) / "inside");
    testing::internal::CaptureStderr();
    EXPECT_EQ(eng::readWindowSettings(path).w, 0);
    EXPECT_FALSE(eng::writeWindowSettings(path, {600, 1000, false}));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("window settings " + path + " cannot be read"), std::string::npos) << err;
    EXPECT_NE(err.find("window settings " + path + " not written"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_directory(fs::path(path) / "inside"));
    EXPECT_FALSE(fs::exists(path + ".new"));

    fs::remove_all(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(eng::readWindowSettings(path).w, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
}
