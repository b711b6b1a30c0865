#include "RuntimeDirectory.h"

#include "support/FfmpegFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using namespace desktop;

namespace {

struct ShapeCase
{
    mode_t mode;
    uid_t owner;
    bool privateDir;
};

TEST(RuntimeDirectory, OnlyAFolderOfOursClosedToOthersIsPrivate)
{
    const uid_t me = 1000;
    const ShapeCase cases[] = {
        {S_IFDIR | 0700, me, true},      {S_IFDIR | 0755, me, false},  {S_IFDIR | 0770, me, false},
        {S_IFDIR | 0701, me, false},     {S_IFDIR | 01700, me, false}, {S_IFDIR | 0600, me, false},
        {S_IFDIR | 0700, me + 1, false}, {S_IFDIR | 0700, 0, false},   {S_IFLNK | 0700, me, false},
        {S_IFREG | 0700, me, false},
    };
    for (const ShapeCase& c : cases) {
        struct stat st
        {
        };
        st.st_mode = c.mode;
        st.st_uid = c.owner;
        EXPECT_EQ(IsPrivateDirectory(st, me), c.privateDir) << std::oct << c.mode << " " << c.owner;
    }
}

TEST(RuntimeDirectory, CreatesThePrivateFolderOnce)
{
    testsupport::TempDir tmp;
    const std::string dir = PrivateTempDirectory(tmp.path() + "/", geteuid());
    ASSERT_EQ(dir, tmp.File("uzeraz-" + std::to_string(geteuid())));
    struct stat st
    {
    };
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(PrivateTempDirectory(tmp.path(), geteuid()), dir);
}

TEST(RuntimeDirectory, RefusesAFolderNameTakenInAnyOtherShape)
{
    const std::string name = "uzeraz-" + std::to_string(geteuid());
    {
        testsupport::TempDir tmp;
        ASSERT_EQ(mkdir(tmp.File(name).c_str(), 0755), 0);
        ASSERT_EQ(chmod(tmp.File(name).c_str(), 0755), 0);
        EXPECT_EQ(PrivateTempDirectory(tmp.path(), geteuid()), "");
    }
    {
        testsupport::TempDir tmp;
        ASSERT_EQ(mkdir(tmp.File("elsewhere").c_str(), 0700), 0);
        ASSERT_EQ(symlink(tmp.File("elsewhere").c_str(), tmp.File(name).c_str()), 0);
        EXPECT_EQ(PrivateTempDirectory(tmp.path(), geteuid()), "");
    }
    {
        testsupport::TempDir tmp;
        const int fd = open(tmp.File(name).c_str(), O_CREAT | O_WRONLY, 0700);
        ASSERT_GE(fd, 0);
        close(fd);
        EXPECT_EQ(PrivateTempDirectory(tmp.path(), geteuid()), "");
    }
    if (geteuid() == 0) { // only root can hand a folder to someone else
        testsupport::TempDir tmp;
        ASSERT_EQ(mkdir(tmp.File(name).c_str(), 0700), 0);
        ASSERT_EQ(chown(tmp.File(name).c_str(), 4242, 4242), 0);
        EXPECT_EQ(PrivateTempDirectory(tmp.path(), geteuid()), "");
    }
}

// Restores an environment variable when the test ends.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(RuntimeDirectory, FollowsXdgRuntimeDirElseThePrivateTempFolder)
{
    testsupport::TempDir tmp;
    ScopedEnv tmpdir("TMPDIR", tmp.path().c_str());
    const std::string fallback = tmp.File("uzeraz-" + std::to_string(geteuid()));
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/4242");
        EXPECT_EQ(RuntimeDirectory(), "/run/user/4242");
        EXPECT_EQ(DefaultSocketPath(), "/run/user/4242/uzeraz-copydata.socket");
    }
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", "");
        EXPECT_EQ(RuntimeDirectory(), fallback);
    }
    {
        ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(RuntimeDirectory(), fallback);
        EXPECT_EQ(SharedRuntimeDirectory(), fallback);
        EXPECT_EQ(DefaultSocketPath(), fallback + "/uzeraz-copydata.socket");
    }
}

TEST(RuntimeDirectory, FreshFoldersArePrivateAndNeverTheSame)
{
    testsupport::TempDir tmp;
    const std::string first = FreshPrivateDirectory(tmp.path(), geteuid());
    const std::string second = FreshPrivateDirectory(tmp.path(), geteuid());
    const std::string prefix = tmp.File("uzeraz-" + std::to_string(geteuid()) + "-");
    for (const std::string& dir : {first, second}) {
        ASSERT_EQ(dir.rfind(prefix, 0), 0u) << dir;
        EXPECT_EQ(dir.size(), prefix.size() + 6) << dir;
        struct stat st
        {
        };
        ASSERT_EQ(lstat(dir.c_str(), &st), 0);
        EXPECT_TRUE(IsPrivateDirectory(st, geteuid())) << dir;
    }
    EXPECT_NE(first, second);
    EXPECT_EQ(FreshPrivateDirectory(tmp.File("missing"), geteuid()), "");
}

// Anyone may make the private folder's name first in a shared temp dir: the
// lock and the socket then have no place, but the process still gets a
// private folder of its own, the same one every time it asks.
TEST(RuntimeDirectory, ANameTakenByAnotherGivesAFreshFolderAndNoSharedOne)
{
    testsupport::TempDir tmp;
    ScopedEnv tmpdir("TMPDIR", tmp.path().c_str());
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    const std::string taken = tmp.File("uzeraz-" + std::to_string(geteuid()));
    ASSERT_EQ(symlink(tmp.path().c_str(), taken.c_str()), 0);
    EXPECT_EQ(SharedRuntimeDirectory(), "");
    EXPECT_EQ(DefaultSocketPath(), "");
    const std::string fresh = RuntimeDirectory();
    ASSERT_EQ(fresh.rfind(taken + "-", 0), 0u) << fresh;
    EXPECT_EQ(RuntimeDirectory(), fresh);
    struct stat st
    {
    };
    ASSERT_EQ(lstat(fresh.c_str(), &st), 0);
    EXPECT_TRUE(IsPrivateDirectory(st, geteuid()));
    ASSERT_EQ(lstat(taken.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

} // namespace
