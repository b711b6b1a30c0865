#include "flv/io/FlvPaths.h"
#include "support/FfmpegFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(FlvPaths, ReplaceExtension)
{
    const struct
    {
        const char* path;
        const char* result;
    } cases[] = {
        {"/v/clip.flv", "/v/clip.mp3"},
        {"/v/clip", "/v/clip.mp3"},
        {"/My.Videos/clip", "/My.Videos/clip.mp3"},
        {".hidden", ".hidden.mp3"},
        {"/v/.hidden", "/v/.hidden.mp3"},
        {"/v/.a.flv", "/v/.a.mp3"},
        {"clip.tar.flv", "clip.tar.mp3"},
        {"clip.", "clip.mp3"},
        {"/v/clip.FLV", "/v/clip.mp3"},
        {"", ".mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flv::ReplaceExtension(c.path, "mp3"), c.result) << c.path;
}

TEST(FlvPaths, DirectoryOf)
{
    const struct
    {
        const char* path;
        const char* result;
    } cases[] = {
        {"/v/clip.mp3", "/v"},    {"/a/b/c.mp3", "/a/b"},  {"/clip.mp3", "/"},
        {"clip.mp3", "clip.mp3"}, {"rel/clip.mp3", "rel"}, {"/a/b/", "/a/b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flv::DirectoryOf(c.path), c.result) << c.path;
}

TEST(FlvPaths, IsValidDirectoryPath)
{
    const struct
    {
        std::string path;
        int valid;
    } cases[] = {
        {"/v", 1},
        {"/home/user/Music", 1},
        {"/home/user/Music/", 1},
        {"/a b/*?<>|:\"\\", 1},         // all allowed in names here
        {"/M\xC3\xBCsik/\xE9t\xE9", 1}, // bytes from 0x80 up
        {"/", 0},                       // shorter than 2 bytes
        {"", 0},
        {"v/x", 0}, // relative
        {"~/x", 0},
        {"//v", 0}, // two separators in a row
        {"/a//b", 0},
        {"/a\tb", 0}, // control bytes
        {std::string("/a\x1f", 3), 0},
        {std::string("/a\0b", 4), 0},
        {"/a\x7f", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flv::IsValidDirectoryPath(c.path), c.valid) << c.path;
}

TEST(FlvPaths, CreateDirectoryPathMakesEveryLevel)
{
    testsupport::TempDir dir;
    std::string deep = dir.path() + "/a/b c/d";
    EXPECT_EQ(flv::CreateDirectoryPath(deep), 1);
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_EQ(flv::CreateDirectoryPath(deep), 1);       // all there already
    EXPECT_EQ(flv::CreateDirectoryPath(deep + "/"), 1); // a trailing separator
    EXPECT_EQ(flv::CreateDirectoryPath(deep + "/e/"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(deep + "/e"));
}

TEST(FlvPaths, CreateDirectoryPathFailures)
{
    testsupport::TempDir dir;
    std::ofstream(dir.path() + "/file") << "x";
    EXPECT_EQ(flv::CreateDirectoryPath(dir.path() + "/file"), 0); // a file is in the way
    EXPECT_EQ(flv::CreateDirectoryPath(dir.path() + "/file/sub"), 0);
    EXPECT_EQ(flv::CreateDirectoryPath(dir.path() + "//x"), 0); // invalid syntax
    EXPECT_EQ(flv::CreateDirectoryPath("relative/x"), 0);
    EXPECT_FALSE(std::filesystem::exists("relative"));
    EXPECT_EQ(flv::CreateDirectoryPath("/proc/uzeraz-test/x"), 0); // cannot be created
}

} // namespace
