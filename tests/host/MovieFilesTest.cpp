#include "host/MovieFiles.h"
#include "support/FfmpegFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace host;
using testsupport::TempDir;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the generator draws first for a seed, as a name.
std::string FirstName(std::uint32_t seed, int skip = 0)
{
    NameRandom random(seed);
    for (int i = 0; i < skip; ++i)
        random.Next();
    return TempFileNameFor("tv_", 5, random.Next(), "swf");
}

} // namespace

TEST(TempFileName, Base36DigitsLeastSignificantFirst)
{
    struct Case
    {
        int number;
        const char* name;
    };
    const Case cases[] = {
        {0, "tv_aaaaa.swf"},    {1, "tv_baaaa.swf"},    {25, "tv_zaaaa.swf"},
        {26, "tv_0aaaa.swf"},   {35, "tv_9aaaa.swf"},   {36, "tv_abaaa.swf"},
        {1295, "tv_99aaa.swf"}, {1296, "tv_aabaa.swf"}, {32767, "tv_hkzaa.swf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TempFileNameFor("tv_", 5, c.number, "swf"), c.name) << c.number;
}

TEST(TempFileName, GeneratorStaysInFifteenBitsAndRepeatsForASeed)
{
    NameRandom a(12345), b(12345);
    for (int i = 0; i < 1000; ++i) {
        int n = a.Next();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 32767);
        ASSERT_EQ(n, b.Next());
    }
    // The classic sequence for seed 1.
    NameRandom one(1);
    EXPECT_EQ(one.Next(), 41);
    EXPECT_EQ(one.Next(), 18467);
}

TEST(TempFileName, CreatesAnOwnerOnlyFileWithThePattern)
{
    TempDir dir;
    std::string path;
    UniqueFd fd;
    ASSERT_TRUE(MakeTempFileName(dir.path(), "tv", "swf", path, fd, 777u));
    EXPECT_EQ(path, dir.path() + "/" + FirstName(777u));
    ASSERT_TRUE(fd.IsValid());
    struct stat st
    {
    };
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The contents go through the descriptor that created the file.
    ASSERT_EQ(WriteAll(fd.Get(), "movie", 5), 0);
    ASSERT_EQ(fd.Close(), 0);
    EXPECT_EQ(ReadAll(path), "movie");
}

TEST(TempFileName, SameMillisecondTakesTheNextName)
{
    TempDir dir;
    std::string first, second;
    UniqueFd fd1, fd2;
    ASSERT_TRUE(MakeTempFileName(dir.path(), "tv", "swf", first, fd1, 4242u));
    ASSERT_TRUE(MakeTempFileName(dir.path(), "tv", "swf", second, fd2, 4242u));
    EXPECT_NE(first, second);
    EXPECT_EQ(second, dir.path() + "/" + FirstName(4242u, 1));
}

TEST(TempFileName, PlantedFileAndLinkAreSkippedAndLeftAlone)
{
    TempDir dir;
    const std::string first = dir.path() + "/" + FirstName(99u);
    const std::string target = dir.path() + "/target";
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "link" : "file");
        fs::remove(first);
        {
            std::ofstream(target, std::ios::binary) << "precious";
        }
        if (link)
            ASSERT_EQ(symlink(target.c_str(), first.c_str()), 0);
        else {
            std::ofstream(first, std::ios::binary) << "planted";
        }

        std::string path;
        UniqueFd fd;
        ASSERT_TRUE(MakeTempFileName(dir.path(), "tv", "swf", path, fd, 99u));
        EXPECT_EQ(path, dir.path() + "/" + FirstName(99u, 1));
        ASSERT_EQ(WriteAll(fd.Get(), "ours", 4), 0);
        fd.Close();

        EXPECT_EQ(fs::is_symlink(first), link);
        EXPECT_EQ(ReadAll(link ? target : first), link ? "precious" : "planted");
        EXPECT_EQ(ReadAll(target), "precious");
        fs::remove(path);
    }
}

TEST(TempFileName, FailuresLeaveNoPath)
{
    // A directory so long that no name fits within PATH_MAX.
    std::string longDir = "/tmp/" + std::string(PATH_MAX - 10, 'd');
    std::string path = "untouched";
    UniqueFd fd;
    TempFileError error;
    EXPECT_FALSE(MakeTempFileName(longDir, "tv", "swf", path, fd, 1u, &error));
    EXPECT_EQ(path, "");
    EXPECT_EQ(error.code, ENAMETOOLONG);
    EXPECT_FALSE(fd.IsValid());

    // A directory that does not exist: the candidate is named, the path stays empty.
    path = "untouched";
    EXPECT_FALSE(MakeTempFileName("/nonexistent-uzeraz-dir", "tv", "swf", path, fd, 1u, &error));
    EXPECT_EQ(path, "");
    EXPECT_EQ(error.code, ENOENT);
    EXPECT_EQ(error.path, "/nonexistent-uzeraz-dir/" + FirstName(1u));

    // A prefix that leaves no room for random characters touches nothing.
    path = "untouched";
    EXPECT_FALSE(MakeTempFileName("/tmp", "toolong", "swf", path, fd, 1u, &error));
    EXPECT_EQ(path, "untouched");
}

TEST(TempFileName, EmptyDirectoryMeansTheTempDirectory)
{
    TempDir dir;
    const char* old = std::getenv("TMPDIR");
    std::string saved = old ? old : "";
    setenv("TMPDIR", dir.path().c_str(), 1);
    std::string path;
    UniqueFd fd;
    bool ok = MakeTempFileName({}, "tv", "swf", path, fd);
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_TRUE(ok);
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(dir.path()));
    EXPECT_EQ(fs::path(path).filename().string().substr(0, 3), "tv_");
}

TEST(CombinePath, JoinsAndRefusesWhatDoesNotFit)
{
    struct Case
    {
        std::string name, dir, expected;
    };
    const std::string fits(PATH_MAX - 1 - 6, 'x'); // "/" + name "a.swf" reach PATH_MAX - 1
    const Case cases[] = {
        {"a.swf", "/tmp", "/tmp/a.swf"},      {"a.swf", "/tmp/", "/tmp/a.swf"},
        {"/abs/a.swf", "/tmp", "/abs/a.swf"}, {"a.swf", "", "a.swf"},
        {"a.swf", fits, fits + "/a.swf"},     {"ab.swf", fits, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombinePath(c.name, c.dir), c.expected) << c.dir.size();
}

TEST(ForceDeleteFile, ClearsReadOnlyAndNeverFollowsALink)
{
    TempDir dir;
    const std::string file = dir.path() + "/ro.swf";
    {
        std::ofstream(file) << "x";
    }
    chmod(file.c_str(), 0400);
    ForceDeleteFile(file, true);
    EXPECT_FALSE(fs::exists(file));

    const std::string target = dir.path() + "/target";
    const std::string link = dir.path() + "/link.swf";
    {
        std::ofstream(target) << "keep";
    }
    chmod(target.c_str(), 0400);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ForceDeleteFile(link, true);
    EXPECT_FALSE(fs::is_symlink(link));
    struct stat st
    {
    };
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0400u);

    ForceDeleteFile("", true); // fails quietly
    ForceDeleteFile(dir.path() + "/missing", true);
}
