#include "NamedMutex.h"

#include "support/FfmpegFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace desktop;

namespace {

const char* const kName = "{169A6AC4-9C11-402d-804C-8C6EAA98DC54}";

TEST(NamedMutex, TheSecondCreatorIsToldItAlreadyExists)
{
    testsupport::TempDir dir;
    NamedMutex first(kName, dir.path());
    ASSERT_TRUE(first.create());
    EXPECT_TRUE(first.isHeld());
    EXPECT_EQ(first.lastError(), 0);
    EXPECT_EQ(first.path(), dir.File(std::string(kName) + ".lock"));

    NamedMutex second(kName, dir.path());
    EXPECT_FALSE(second.create());
    EXPECT_FALSE(second.isHeld());
    EXPECT_EQ(second.lastError(), kErrorAlreadyExists);

    NamedMutex other("another-name", dir.path());
    EXPECT_TRUE(other.create());
}

TEST(NamedMutex, IsFreeAgainOnceItsHolderIsGone)
{
    testsupport::TempDir dir;
    {
        NamedMutex held(kName, dir.path());
        ASSERT_TRUE(held.create());
    }
    NamedMutex next(kName, dir.path());
    EXPECT_TRUE(next.create());
}

TEST(NamedMutex, AKilledHolderNeverBlocksTheNextStart)
{
    testsupport::TempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        NamedMutex held(kName, dir.path());
        const char ok = held.create() ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    NamedMutex meanwhile(kName, dir.path());
    EXPECT_FALSE(meanwhile.create());
    EXPECT_EQ(meanwhile.lastError(), kErrorAlreadyExists);

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(meanwhile.create()); // the lock file is still there
    EXPECT_EQ(meanwhile.lastError(), 0);
}

TEST(NamedMutex, NeverFollowsALinkOrWorksWithoutAFolder)
{
    testsupport::TempDir dir;
    ASSERT_EQ(symlink(dir.File("target").c_str(), dir.File(std::string(kName) + ".lock").c_str()),
              0);
    NamedMutex linked(kName, dir.path());
    EXPECT_FALSE(linked.create());
    EXPECT_NE(linked.lastError(), kErrorAlreadyExists);
    EXPECT_NE(access(dir.File("target").c_str(), F_OK), 0);

    NamedMutex nowhere(kName, dir.File("missing"));
    EXPECT_FALSE(nowhere.create());
    EXPECT_NE(nowhere.lastError(), 0);
    EXPECT_NE(nowhere.lastError(), kErrorAlreadyExists);
}

} // namespace
