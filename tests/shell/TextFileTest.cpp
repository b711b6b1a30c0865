#include "TextFile.h"
#include "MimeAppsFile.h"

#include "support/FfmpegFixture.h"

#include <QDir>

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
    testsupport::TempDir temp;
    ASSERT_TRUE(shell::MakeDirectories(temp.File("real/sub")));
    ASSERT_TRUE(shell::ReplaceFile(temp.File("real/sub/list"), "old\n"));
    ASSERT_EQ(symlink("sub/list", temp.File("real/hop").c_str()), 0);
    ASSERT_EQ(symlink("real/hop", temp.File("link").c_str()), 0);

    EXPECT_EQ(shell::FollowLinks(temp.File("link")), temp.File("real/sub/list"));
    ASSERT_TRUE(shell::ReplaceFile(temp.File("link"), "new\n"));
    EXPECT_TRUE(S_ISLNK(StatOf(temp.File("link")).st_mode));
    EXPECT_TRUE(S_ISLNK(StatOf(temp.File("real/hop")).st_mode));
    EXPECT_EQ(shell::ReadTextFile(temp.File("real/sub/list")), "new\n");
}

TEST(TextFile, CreatesTheTargetOfADanglingLink)
{
    testsupport::TempDir temp;
    ASSERT_EQ(symlink(temp.File("elsewhere/list").c_str(), temp.File("link").c_str()), 0);
    ASSERT_TRUE(shell::ReplaceFile(temp.File("link"), "x"));
    EXPECT_TRUE(S_ISLNK(StatOf(temp.File("link")).st_mode));
    EXPECT_EQ(shell::ReadTextFile(temp.File("elsewhere/list")), "x");
}

TEST(TextFile, KeepsTheModeAndLeavesEqualFilesAlone)
{
    testsupport::TempDir temp;
    const std::string path = temp.File("a/b/c/file");
    ASSERT_TRUE(shell::ReplaceFile(path, "one"));
    EXPECT_EQ(StatOf(temp.File("a/b")).st_mode & 0777, 0700u);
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
    EXPECT_EQ(QDir(QString::fromStdString(temp.File("a/b/c"))).entryList(QDir::Files),
              QStringList{"file"});
}

TEST(TextFile, ReadsOnlyRegularFilesOfABoundedSize)
{
    testsupport::TempDir temp;
    ASSERT_EQ(mkfifo(temp.File("fifo").c_str(), 0600), 0);
    ASSERT_TRUE(shell::ReplaceFile(temp.File("big"), "x"));
    ASSERT_EQ(truncate(temp.File("big").c_str(), shell::kMaxTextFileSize + 1), 0);
    ASSERT_TRUE(shell::ReplaceFile(temp.File("edge"), "x"));
    ASSERT_EQ(truncate(temp.File("edge").c_str(), shell::kMaxTextFileSize), 0);
    // A pipe with no writer would hold the read for ever.
    EXPECT_FALSE(shell::ReadTextFile(temp.File("fifo")));
    EXPECT_FALSE(shell::ReadTextFile("/dev/zero"));
    EXPECT_FALSE(shell::ReadTextFile(temp.File("big")));
    const auto edge = shell::ReadTextFile(temp.File("edge"));
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->size(), size_t(shell::kMaxTextFileSize));
    // A list that can't be read is never replaced.
    EXPECT_FALSE(shell::EditMimeAppsFile(temp.File("fifo"), true, [](shell::MimeAppsList&) {}));
    EXPECT_TRUE(S_ISFIFO(StatOf(temp.File("fifo")).st_mode));
}

TEST(TextFile, FailsWithoutTouchingWhatIsInTheWay)
{
    testsupport::TempDir temp;
    ASSERT_TRUE(shell::MakeDirectories(temp.File("dir")));
    EXPECT_FALSE(shell::ReadTextFile(temp.File("dir")));
    EXPECT_FALSE(shell::ReadTextFile(temp.File("missing")));
    EXPECT_FALSE(shell::ReplaceFile(temp.File("dir"), "x"));
    EXPECT_TRUE(S_ISDIR(StatOf(temp.File("dir")).st_mode));
    ASSERT_TRUE(shell::ReplaceFile(temp.File("file"), "x"));
    EXPECT_FALSE(shell::MakeDirectories(temp.File("file/sub")));
    EXPECT_TRUE(shell::RemoveFile(temp.File("file")));
    EXPECT_TRUE(shell::RemoveFile(temp.File("file")));
    EXPECT_FALSE(shell::RemoveFile(temp.File("dir")));
}

} // namespace
