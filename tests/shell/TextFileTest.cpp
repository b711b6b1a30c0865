#include "TextFile.h"

#include "desktop/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct stat StatOf(const std::string& path)
{
    struct stat st = {};
    lstat(path.c_str(), &st);
    return st;
}

TEST(TextFile, ReplacesTheTargetOfALinkChain)
{
    TempFolder temp;
    ASSERT_TRUE(shell::MakeDirectories(temp.file("real/sub")));
    ASSERT_TRUE(shell::ReplaceFile(temp.file("real/sub/list"), "old\n"));
    ASSERT_EQ(symlink("sub/list", temp.file("real/hop").c_str()), 0);
    ASSERT_EQ(symlink("real/hop", temp.file("link").c_str()), 0);

    EXPECT_EQ(shell::FollowLinks(temp.file("link")), temp.file("real/sub/list"));
    ASSERT_TRUE(shell::ReplaceFile(temp.file("link"), "new\n"));
    EXPECT_TRUE(S_ISLNK(StatOf(temp.file("link")).st_mode));
    EXPECT_TRUE(S_ISLNK(StatOf(temp.file("real/hop")).st_mode));
    EXPECT_EQ(shell::ReadTextFile(temp.file("real/sub/list")), "new\n");
}

TEST(TextFile, CreatesTheTargetOfADanglingLink)
{
    TempFolder temp;
    ASSERT_EQ(symlink(temp.file("elsewhere/list").c_str(), temp.file("link").c_str()), 0);
    ASSERT_TRUE(shell::ReplaceFile(temp.file("link"), "x"));
    EXPECT_TRUE(S_ISLNK(StatOf(temp.file("link")).st_mode));
    EXPECT_EQ(shell::ReadTextFile(temp.file("elsewhere/list")), "x");
}

TEST(TextFile, KeepsTheModeAndLeavesEqualFilesAlone)
{
    TempFolder temp;
    const std::string path = temp.file("a/b/c/file");
    ASSERT_TRUE(shell::ReplaceFile(path, "one"));
    EXPECT_EQ(StatOf(temp.file("a/b")).st_mode & 0777, 0700u);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(StatOf(path).st_mode & 0777, 0644u & ~mask);

    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(shell::ReplaceFile(path, "two"));
    const auto replaced = StatOf(path);
    EXPECT_EQ(replaced.st_mode & 0777, 0600u);
    ASSERT_TRUE(shell::ReplaceFile(path, "two"));
    EXPECT_EQ(StatOf(path).st_ino, replaced.st_ino);
    EXPECT_EQ(shell::ReadTextFile(path), "two");

    // No temporary file is left beside it.
    EXPECT_EQ(QDir(QString::fromStdString(temp.file("a/b/c"))).entryList(QDir::Files),
              QStringList{"file"});
}

TEST(TextFile, FailsWithoutTouchingWhatIsInTheWay)
{
    TempFolder temp;
    ASSERT_TRUE(shell::MakeDirectories(temp.file("dir")));
    EXPECT_FALSE(shell::ReadTextFile(temp.file("dir")));
    EXPECT_FALSE(shell::ReadTextFile(temp.file("missing")));
    EXPECT_FALSE(shell::ReplaceFile(temp.file("dir"), "x"));
    EXPECT_TRUE(S_ISDIR(StatOf(temp.file("dir")).st_mode));
    ASSERT_TRUE(shell::ReplaceFile(temp.file("file"), "x"));
    EXPECT_FALSE(shell::MakeDirectories(temp.file("file/sub")));
    EXPECT_TRUE(shell::RemoveFile(temp.file("file")));
    EXPECT_TRUE(shell::RemoveFile(temp.file("file")));
    EXPECT_FALSE(shell::RemoveFile(temp.file("dir")));
}

} // namespace
