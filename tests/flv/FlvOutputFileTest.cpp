// Outputs are named as a shell's ">" names them and are complete or absent:
// while one is written, the folder shows nothing new (an unnamed file) and
// an existing file keeps its bytes; each case runs with unnamed files and
// with the named temporary used where a file system has none.
#include "flv/io/FlvOutputFile.h"
#include "support/FfmpegFixture.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using testsupport::FolderNames;
using testsupport::ReadFileBytes;
using testsupport::TempDir;

namespace {

const std::string kNew = "new audio bytes";

bool Put(const std::string& path, const std::string& bytes, mode_t mode = 0644)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    bool ok =
        fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return close(fd) == 0 && ok && chmod(path.c_str(), mode) == 0;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool Write(flv::FlvOutputFile& out, const std::string& bytes)
{
    return out.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

class FlvOutputFileTest : public ::testing::TestWithParam<bool>
{
protected:
    bool Unnamed() const { return GetParam(); }
    // What the folder shows while an output is being written there.
    std::vector<std::string> NamesWhileWriting(std::vector<std::string> before) const
    {
        if (!Unnamed()) {
            before.push_back(".uzeraz-*");
            std::sort(before.begin(), before.end());
        }
        return before;
    }
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> names = FolderNames(m_dir.path());
        for (std::string& n : names)
            if (n.rfind(".uzeraz-", 0) == 0 && n.size() == 16)
                n = ".uzeraz-*";
        return names;
    }

    TempDir m_dir;
};

TEST_P(FlvOutputFileTest, NewFileAppearsOnlyWhenComplete)
{
    std::string path = m_dir.File("new.mp3");
    flv::FlvOutputFile out(Unnamed());
    ASSERT_TRUE(out.Open(path));
    EXPECT_TRUE(out.throughTemporary());
    ASSERT_TRUE(Write(out, kNew));
    EXPECT_EQ(Shown(), NamesWhileWriting({}));
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(FolderNames(m_dir.path()), std::vector<std::string>{"new.mp3"});
    EXPECT_EQ(ReadFileBytes(path), kNew);
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(ModeOf(path), 0666u & ~mask);
}

TEST_P(FlvOutputFileTest, ExistingFileStaysUntilReplacedWhole)
{
    std::string path = m_dir.File("old.mp3");
    ASSERT_TRUE(Put(path, "old bytes", 0640));
    flv::FlvOutputFile out(Unnamed());
    ASSERT_TRUE(out.Open(path));
    ASSERT_TRUE(Write(out, kNew));
    EXPECT_EQ(ReadFileBytes(path), "old bytes");
    EXPECT_EQ(Shown(), NamesWhileWriting({"old.mp3"}));
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(ReadFileBytes(path), kNew);
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(FolderNames(m_dir.path()), std::vector<std::string>{"old.mp3"});
}

TEST_P(FlvOutputFileTest, AbortLeavesTheFolderAsItWas)
{
    ASSERT_TRUE(Put(m_dir.File("old.mp3"), "old bytes"));
    for (const char* name : {"old.mp3", "new.mp3"}) {
        flv::FlvOutputFile out(Unnamed());
        ASSERT_TRUE(out.Open(m_dir.File(name)));
        ASSERT_TRUE(Write(out, kNew));
        out.Abort();
        EXPECT_EQ(FolderNames(m_dir.path()), std::vector<std::string>{"old.mp3"}) << name;
        EXPECT_EQ(ReadFileBytes(m_dir.File("old.mp3")), "old bytes");
    }
    {
        flv::FlvOutputFile dropped(Unnamed());
        ASSERT_TRUE(dropped.Open(m_dir.File("new.mp3")));
        ASSERT_TRUE(Write(dropped, kNew));
    }
    EXPECT_EQ(FolderNames(m_dir.path()), std::vector<std::string>{"old.mp3"});
}

TEST_P(FlvOutputFileTest, ReadOnlyFileIsRefused)
{
    std::string path = m_dir.File("kept.mp3");
    ASSERT_TRUE(Put(path, "keep me", 0444));
    flv::FlvOutputFile out(Unnamed());
    EXPECT_FALSE(out.Open(path));
    EXPECT_EQ(out.errorNumber(), EACCES);
    EXPECT_EQ(ReadFileBytes(path), "keep me");
    EXPECT_EQ(FolderNames(m_dir.path()), std::vector<std::string>{"kept.mp3"});
}

TEST_P(FlvOutputFileTest, LinkToNothingCreatesWhatItNames)
{
    ASSERT_EQ(mkdir(m_dir.File("sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink("sub/target.mp3", m_dir.File("link.mp3").c_str()), 0);
    ASSERT_EQ(symlink("link.mp3", m_dir.File("chain.mp3").c_str()), 0);
    flv::FlvOutputFile out(Unnamed());
    ASSERT_TRUE(out.Open(m_dir.File("chain.mp3")));
    ASSERT_TRUE(Write(out, kNew));
    ASSERT_TRUE(out.Commit());
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir.File("chain.mp3")));
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir.File("link.mp3")));
    EXPECT_EQ(ReadFileBytes(m_dir.File("sub/target.mp3")), kNew);
    EXPECT_EQ(FolderNames(m_dir.File("sub")), std::vector<std::string>{"target.mp3"});
    // A link that leads to itself stays an error.
    ASSERT_EQ(symlink("loop.mp3", m_dir.File("loop.mp3").c_str()), 0);
    flv::FlvOutputFile loop(Unnamed());
    EXPECT_FALSE(loop.Open(m_dir.File("loop.mp3")));
    EXPECT_EQ(loop.errorNumber(), ELOOP);
}

TEST_P(FlvOutputFileTest, AnyLegalNameWorks)
{
    std::string longest(NAME_MAX, 'n');
    flv::FlvOutputFile out(Unnamed());
    ASSERT_TRUE(out.Open(m_dir.File(longest))) << std::strerror(out.errorNumber());
    ASSERT_TRUE(Write(out, kNew));
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(ReadFileBytes(m_dir.File(longest)), kNew);
    // Replacing it needs no longer name either.
    flv::FlvOutputFile again(Unnamed());
    ASSERT_TRUE(again.Open(m_dir.File(longest)));
    ASSERT_TRUE(Write(again, "again"));
    ASSERT_TRUE(again.Commit());
    EXPECT_EQ(ReadFileBytes(m_dir.File(longest)), "again");
    flv::FlvOutputFile tooLong(Unnamed());
    EXPECT_FALSE(tooLong.Open(m_dir.File(longest + "n")));
    EXPECT_EQ(tooLong.errorNumber(), ENAMETOOLONG);
    EXPECT_EQ(FolderNames(m_dir.path()), std::vector<std::string>{longest});
}

TEST_P(FlvOutputFileTest, FifoNobodyReadsIsRefusedAtOnce)
{
    std::string fifo = m_dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::packaged_task<int()> task([&] {
        flv::FlvOutputFile out(Unnamed());
        return out.Open(fifo) ? 0 : out.errorNumber();
    });
    std::future<int> opened = task.get_future();
    std::thread opener(std::move(task));
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the open waits for a reader";
        close(open(fifo.c_str(), O_RDONLY | O_NONBLOCK)); // lets it go
    }
    opener.join();
    EXPECT_EQ(opened.get(), ENXIO);
}

TEST_P(FlvOutputFileTest, SomeoneElsesLinkInASharedFolderIsNotFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs to give a link to another user";
    // A sticky folder anyone may write in, as /tmp.
    std::string shared = m_dir.File("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    std::string victim = m_dir.File("victim.mp3");
    ASSERT_TRUE(Put(victim, "mine"));
    std::string planted = shared + "/out.mp3";
    ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);
    ASSERT_EQ(lchown(planted.c_str(), 12345, 12345), 0);
    flv::FlvOutputFile out(Unnamed());
    EXPECT_FALSE(out.Open(planted));
    EXPECT_EQ(out.errorNumber(), EACCES);
    EXPECT_EQ(ReadFileBytes(victim), "mine");
    // One's own link there is followed, and the owner of a replaced file
    // keeps it.
    ASSERT_EQ(chown(victim.c_str(), 12345, 12345), 0);
    ASSERT_EQ(symlink(victim.c_str(), (shared + "/own.mp3").c_str()), 0);
    flv::FlvOutputFile own(Unnamed());
    ASSERT_TRUE(own.Open(shared + "/own.mp3"));
    ASSERT_TRUE(Write(own, kNew));
    ASSERT_TRUE(own.Commit());
    EXPECT_EQ(ReadFileBytes(victim), kNew);
    struct stat st;
    ASSERT_EQ(stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 12345u);
}

INSTANTIATE_TEST_SUITE_P(Flv, FlvOutputFileTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

} // namespace
