#include "host/MovieFiles.h"
#include "support/FfmpegFixture.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace host;
using testsupport::ReadFileBytes;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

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
    EXPECT_EQ(ReadFileBytes(path), "movie");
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
        EXPECT_EQ(ReadFileBytes(link ? target : first), link ? "precious" : "planted");
        EXPECT_EQ(ReadFileBytes(target), "precious");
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

mode_t ModeOf(const std::string& path)
{
    struct stat st
    {
    };
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

TEST(MovieFileDirectory, IsAPrivateFolderInTheRuntimeFolderOrInOneOfTheTempFolder)
{
    TempDir runtime, tmp;
    ScopedEnv tmpdir("TMPDIR", tmp.path().c_str());
    {
        ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
        EXPECT_EQ(MovieFileDirectory(), runtime.File("uzeraz-movies"));
    }
    {
        ScopedEnv xdg("XDG_RUNTIME_DIR", nullptr);
        EXPECT_EQ(MovieFileDirectory(),
                  tmp.File("uzeraz-" + std::to_string(geteuid()) + "/uzeraz-movies"));
    }
    for (const std::string& made :
         {runtime.File("uzeraz-movies"),
          tmp.File("uzeraz-" + std::to_string(geteuid()) + "/uzeraz-movies")}) {
        EXPECT_TRUE(S_ISDIR(ModeOf(made)));
        EXPECT_EQ(ModeOf(made) & 07777, 0700u) << made;
    }
}

TEST(MovieFileDirectory, RefusesTheNameTakenInAnyOtherShapeAndSaysWhy)
{
    struct Shape
    {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Shape shapes[] = {
        {"open folder",
         [](const std::string& p) { mkdir(p.c_str(), 0700), chmod(p.c_str(), 0777); }},
        {"link", [](const std::string& p) { ASSERT_EQ(symlink("/tmp", p.c_str()), 0); }},
        {"file", [](const std::string& p) { std::ofstream(p) << "x"; }},
        {"someone else's",
         [](const std::string& p) {
             mkdir(p.c_str(), 0700);
             if (geteuid() == 0) // only root can hand a folder to someone else
                 ASSERT_EQ(chown(p.c_str(), 4242, 4242), 0);
             else
                 chmod(p.c_str(), 0750);
         }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        TempDir runtime;
        ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
        const std::string folder = runtime.File("uzeraz-movies");
        shape.make(folder);
        TempFileError error;
        EXPECT_EQ(MovieFileDirectory(&error), "");
        EXPECT_EQ(error.code, EACCES);
        EXPECT_EQ(error.path, folder);
        std::string path = "untouched";
        UniqueFd fd;
        EXPECT_FALSE(MakeTempFileName({}, "tv", "swf", path, fd, 1u, &error));
        EXPECT_EQ(path, "untouched");
        EXPECT_EQ(error.path, folder);
    }
    TempDir tmp;
    ScopedEnv xdg("XDG_RUNTIME_DIR", (tmp.path() + "/missing").c_str());
    TempFileError error;
    EXPECT_EQ(MovieFileDirectory(&error), "");
    EXPECT_EQ(error.code, ENOENT);
    EXPECT_EQ(error.path, tmp.path() + "/missing/uzeraz-movies");
}

TEST(TempFileName, EmptyDirectoryMeansTheMovieFolderWhichNoNameInTheTempFolderTouches)
{
    TempDir runtime, tmp;
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
    ScopedEnv tmpdir("TMPDIR", tmp.path().c_str());
    // Anyone can make every name in a shared temp folder.
    for (int n = 0; n <= 32767; ++n)
        close(
            open(tmp.File(TempFileNameFor("tv_", 5, n, "swf")).c_str(), O_CREAT | O_WRONLY, 0644));
    std::string path;
    UniqueFd fd;
    ASSERT_TRUE(MakeTempFileName({}, "tv", "swf", path, fd));
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(runtime.File("uzeraz-movies")));
    EXPECT_TRUE(IsMovieFileName(fs::path(path).filename().string()));
}

TEST(MovieFileName, IsTheOnePatternOfOurs)
{
    for (const char* name : {"tv_aaaaa.swf", "tv_hkzaa.swf", "tv_09z9a.swf"})
        EXPECT_TRUE(IsMovieFileName(name)) << name;
    for (const char* name : {"tv_aaaa.swf", "tv_aaaaaa.swf", "tv_Aaaaa.swf", "tv_aa.aa.swf",
                             "tv_aaaaa.swf~", "xv_aaaaa.swf", "tv_aaaaa.sw", ".tv_aaaaa.swf", ""})
        EXPECT_FALSE(IsMovieFileName(name)) << name;
}

TEST(RemoveStaleMovieFiles, RemovesOnlyFilesNoLiveProcessHolds)
{
    TempDir dir;
    // Held by this process, as a window holds its file.
    std::string held;
    UniqueFd heldFd;
    ASSERT_TRUE(MakeTempFileName(dir.path(), "tv", "swf", held, heldFd, 5u));
    // Made by a process that was killed before it could delete it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string path;
        UniqueFd fd;
        MakeTempFileName(dir.path(), "tv", "swf", path, fd, 6u);
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string killed = dir.path() + "/" + FirstName(6u);
    ASSERT_TRUE(fs::exists(killed));
    // Things that only look alike, or are no movie files of ours, stay.
    const std::string other = dir.File("tv_aaaaa.swf.keep");
    const std::string link = dir.File("tv_link0.swf");
    const std::string folder = dir.File("tv_dir00.swf");
    std::ofstream(other) << "x";
    ASSERT_EQ(symlink(other.c_str(), link.c_str()), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);

    EXPECT_EQ(RemoveStaleMovieFiles(dir.path()), 1);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_directory(folder));

    // Once its holder lets go, the file counts as left behind.
    heldFd.Close();
    EXPECT_EQ(RemoveStaleMovieFiles(dir.path()), 1);
    EXPECT_FALSE(fs::exists(held));
}

TEST(RemoveStaleMovieFiles, NeverTakesAFileBeingMade)
{
    // A start that clears stale files while another makes its own, many
    // times over: the maker's file must be there, and its own, every time.
    TempDir dir;
    const pid_t cleaner = fork();
    ASSERT_GE(cleaner, 0);
    if (cleaner == 0) {
        for (;;)
            RemoveStaleMovieFiles(dir.path());
    }
    int lost = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string path;
        UniqueFd fd;
        ASSERT_TRUE(MakeTempFileName(dir.path(), "tv", "swf", path, fd, std::uint32_t(i)));
        struct stat mine
        {
        }, named{};
        fstat(fd.Get(), &mine);
        if (lstat(path.c_str(), &named) != 0 || named.st_ino != mine.st_ino)
            ++lost;
        unlink(path.c_str());
    }
    kill(cleaner, SIGKILL);
    waitpid(cleaner, nullptr, 0);
    EXPECT_EQ(lost, 0);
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
