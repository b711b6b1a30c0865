// uzeraz-flv over whole folders: what the walk takes and skips, the JSON
// lines, the order whatever the number of workers, the progress line on a
// terminal, and the GNU parallel recipe of the README.
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testsupport::FlvWriter;
using testsupport::ProcessResult;
using testsupport::TempDir;
using tooltest::Tool;

namespace {

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
    }
    return lines;
}

// Each JSON line parsed by Python's own parser, a line that is not JSON
// failing the parse, and made into one text line by `take`, an expression
// of the object o.
std::vector<std::string> EachJsonLine(const std::string& jsonl, const std::string& take)
{
    const std::string script = "import json, sys\n"
                               "for line in sys.stdin.read().split('\\n')[:-1]:\n"
                               "    o = json.loads(line)\n"
                               "    print(" +
                               take + ")\n";
    ProcessResult r = testsupport::RunProcess({"python3", "-c", script}, jsonl);
    EXPECT_EQ(r.exitCode, 0) << r.err << jsonl;
    return SplitLines(r.out);
}

// "PATH\tok" (an object with the facts) or "PATH\tERROR".
std::vector<std::string> ParseJsonLines(const std::string& jsonl)
{
    return EachJsonLine(jsonl, "o['path'] + '\\t' + ('ok' if isinstance(o.get('fileSize'), int) "
                               "and 'error' not in o else o['error'])");
}

// check's lines as "PATH\tSTATUS", "-" where a line has no status.
std::vector<std::string> CheckStatuses(const std::string& jsonl)
{
    return EachJsonLine(jsonl, "o['path'] + '\\t' + o.get('status', '-')");
}

// A clip of `tags` audio tags, so that files take different times to scan.
FlvWriter Clip(int tags)
{
    FlvWriter w;
    w.Video(0, 0x12, FlvWriter::Pattern(40));
    for (int t = 0; t < tags; ++t)
        w.Audio(static_cast<std::uint32_t>(t * 26), 0x2B, FlvWriter::Pattern(100));
    return w;
}

class ArchiveRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // top/                 what a folder may hold
        //   BROKEN.FLV         FLV by name, not by content: reported
        //   a.flv, b.dat       FLV by name and by content alone
        //   dangling.flv ->    a link to nothing: reported
        //   fifo               neither a file nor a folder: never opened
        //   pipe.flv           a FIFO by an FLV's name: reported, never opened
        //   notes.txt          not FLV by either: skipped
        //   self -> self       a link that loops on itself: reported
        //   v2.bin             "FLV" of version 2 under another name: skipped
        //   sub/c.flv          only with -r
        //   sub/loop -> ..     a loop back to top
        // good/                only FLV and other files that are skipped
        for (const char* folder : {"top", "top/sub", "good", "good/empty"})
            ASSERT_EQ(mkdir(File(folder).c_str(), 0755), 0);
        Put("top/BROKEN.FLV", FlvWriter(FlvWriter::Empty{}).Raw(FlvWriter::Pattern(40)));
        Put("top/a.flv", Clip(3));
        Put("top/b.dat", Clip(1));
        Put("top/notes.txt", FlvWriter(FlvWriter::Empty{}).Raw({'h', 'e', 'l', 'l', 'o'}));
        Put("top/v2.bin", FlvWriter(FlvWriter::Empty{}).Header(2));
        Put("top/sub/c.flv", Clip(2));
        Put("good/a.flv", Clip(2));
        Put("good/readme.txt", FlvWriter(FlvWriter::Empty{}).Raw(FlvWriter::Pattern(30)));
        ASSERT_EQ(symlink("nowhere", File("top/dangling.flv").c_str()), 0);
        ASSERT_EQ(symlink("self", File("top/self").c_str()), 0);
        ASSERT_EQ(symlink("..", File("top/sub/loop").c_str()), 0);
        ASSERT_EQ(mkfifo(File("top/fifo").c_str(), 0644), 0);
        ASSERT_EQ(mkfifo(File("top/pipe.flv").c_str(), 0644), 0);
    }

    std::string File(const std::string& name) const { return m_dir.File(name); }
    void Put(const std::string& name, const FlvWriter& w) { ASSERT_TRUE(w.WriteFile(File(name))); }

    TempDir m_dir;
};

TEST_F(ArchiveRun, FoldersAreWalkedAndEveryFileReportedAsJsonLines)
{
    const std::string top = File("top"), sub = File("top/sub");
    const std::string noFile = "cannot open: No such file or directory";
    const std::string loop = "cannot open: Too many levels of symbolic links";
    const std::string fifo = "not a regular file (a FIFO)";
    const struct
    {
        std::vector<std::string> args;
        std::vector<std::string> lines;
        int exitCode;
    } cases[] = {
        {{top},
         {top + "/BROKEN.FLV\tnot FLV", top + "/a.flv\tok", top + "/b.dat\tok",
          top + "/dangling.flv\t" + noFile, top + "/pipe.flv\t" + fifo, top + "/self\t" + loop},
         3},
        {{"-r", top},
         {top + "/BROKEN.FLV\tnot FLV", top + "/a.flv\tok", top + "/b.dat\tok",
          top + "/dangling.flv\t" + noFile, top + "/pipe.flv\t" + fifo, top + "/self\t" + loop,
          sub + "/c.flv\tok"},
         3},
        // Entered from below, the loop leads to top once, and from there not
        // back into sub.
        {{"-r", sub},
         {sub + "/c.flv\tok", sub + "/loop/BROKEN.FLV\tnot FLV", sub + "/loop/a.flv\tok",
          sub + "/loop/b.dat\tok", sub + "/loop/dangling.flv\t" + noFile,
          sub + "/loop/pipe.flv\t" + fifo, sub + "/loop/self\t" + loop},
         3},
        // A trailing slash gives no double slashes; a folder named twice is
        // walked once.
        {{"-r", File("good/"), File("good")}, {File("good/a.flv") + "\tok"}, 0},
        // Files named on the command line are always tried, folders mixed in.
        {{top + "/notes.txt", File("good"), top + "/a.flv"},
         {top + "/notes.txt\tshorter than 10 bytes", File("good/a.flv") + "\tok",
          top + "/a.flv\tok"},
         3},
        {{File("good/empty")}, {}, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"info", "--jsonl"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult r = Tool(args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(ParseJsonLines(r.out), c.lines);
    }
}

// Every line of check's stream says how the file stands, what the walk
// could not read included: a program counting the statuses counts them all.
TEST_F(ArchiveRun, CheckGivesEveryEntryOfTheWalkAStatus)
{
    const std::string top = File("top");
    ProcessResult r = Tool({"check", "--jsonl", "-r", top});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(CheckStatuses(r.out),
              (std::vector<std::string>{top + "/BROKEN.FLV\tunreadable", top + "/a.flv\tsound",
                                        top + "/b.dat\tsound", top + "/dangling.flv\tunreadable",
                                        top + "/pipe.flv\tunreadable", top + "/self\tunreadable",
                                        top + "/sub/c.flv\tsound"}));
    // In an array too, the entries the walk could not read are objects.
    ProcessResult array = Tool({"check", "--json", "-r", top});
    for (const char* name : {"/dangling.flv", "/pipe.flv", "/self"})
        EXPECT_NE(array.out.find("{\"path\": \"" + top + name + "\", \"status\": \"unreadable\""),
                  std::string::npos)
            << name << array.out;
}

TEST_F(ArchiveRun, AFolderPrintsAsItsFilesNamedOneByOne)
{
    ProcessResult folder = Tool({"info", "-r", File("top")});
    ProcessResult named =
        Tool({"info", File("top/a.flv"), File("top/b.dat"), File("top/sub/c.flv")});
    EXPECT_EQ(folder.exitCode, 3);
    EXPECT_EQ(folder.out, named.out);
    EXPECT_EQ(folder.err, "uzeraz-flv: " + File("top/BROKEN.FLV") + ": not FLV\n" +
                              "uzeraz-flv: " + File("top/dangling.flv") +
                              ": cannot open: No such file or directory\n" + "uzeraz-flv: " +
                              File("top/pipe.flv") + ": not a regular file (a FIFO)\n" +
                              "uzeraz-flv: " + File("top/self") +
                              ": cannot open: Too many levels of symbolic links\n");

    ProcessResult json = Tool({"info", "--json", "-r", File("top")});
    ProcessResult namedJson =
        Tool({"info", "--json", File("top/a.flv"), File("top/b.dat"), File("top/sub/c.flv")});
    EXPECT_EQ(json.out, namedJson.out);
}

TEST_F(ArchiveRun, UnreadableFoldersAndFilesAreReportedAndTheRunGoesOn)
{
    ASSERT_EQ(mkdir(File("good/locked").c_str(), 0000), 0);
    // Unreadable, a file is reported whatever its name: its signature can't be read.
    for (const char* name : {"good/locked.flv", "good/secret.bin"}) {
        Put(name, Clip(1));
        ASSERT_EQ(chmod(File(name).c_str(), 0000), 0);
    }
    std::vector<std::string> args{UZERAZ_FLV_TOOL, "info", "--jsonl", "-r", File("good")};
    if (geteuid() == 0) {
        // Modes do not hold for root: the tool runs as nobody, from a copy
        // that nobody can reach (the build folder may be root's own).
        ASSERT_EQ(chmod(m_dir.path().c_str(), 0755), 0);
        std::string tool = testsupport::ReadFileBytes(UZERAZ_FLV_TOOL);
        ASSERT_TRUE(FlvWriter(FlvWriter::Empty{})
                        .Raw(FlvWriter::Bytes(tool.begin(), tool.end()))
                        .WriteFile(File("uzeraz-flv")));
        ASSERT_EQ(chmod(File("uzeraz-flv").c_str(), 0755), 0);
        args[0] = File("uzeraz-flv");
        args.insert(args.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    ProcessResult r = testsupport::RunProcess(args);
    std::replace(args.begin(), args.end(), std::string("info"), std::string("check"));
    ProcessResult check = testsupport::RunProcess(args);
    chmod(File("good/locked").c_str(), 0755);
    EXPECT_EQ(r.exitCode, 3);
    const std::string denied = "Permission denied";
    EXPECT_EQ(ParseJsonLines(r.out),
              (std::vector<std::string>{File("good/a.flv") + "\tok",
                                        File("good/locked") + "\tcannot read folder: " + denied,
                                        File("good/locked.flv") + "\tcannot open: " + denied,
                                        File("good/secret.bin") + "\tcannot open: " + denied}));
    EXPECT_EQ(check.exitCode, 3);
    EXPECT_EQ(CheckStatuses(check.out),
              (std::vector<std::string>{File("good/a.flv") + "\tsound",
                                        File("good/locked") + "\tunreadable",
                                        File("good/locked.flv") + "\tunreadable",
                                        File("good/secret.bin") + "\tunreadable"}));
}

TEST_F(ArchiveRun, OneWorkerAndEightPrintTheSameBytes)
{
    // More files than the workers may run ahead of the printer (4096), of
    // sizes that make them finish out of order; every 97th is damaged.
    const int kFiles = 4300;
    ASSERT_EQ(mkdir(File("many").c_str(), 0755), 0);
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "many/%05d.flv", i);
        FlvWriter w = i % 97 == 0 ? FlvWriter(FlvWriter::Empty{}).Raw(FlvWriter::Pattern(20))
                                  : Clip(i % 7 == 0 ? 400 : i % 5);
        Put(name, w);
    }
    for (const char* shape : {"--jsonl", "--json", "--texts"}) {
        SCOPED_TRACE(shape);
        ProcessResult one = Tool({"info", shape, "-j", "1", File("many")});
        ProcessResult eight = Tool({"info", shape, "-j8", File("many")});
        EXPECT_EQ(one.exitCode, 3);
        EXPECT_EQ(eight.exitCode, 3);
        EXPECT_EQ(one.out, eight.out);
        EXPECT_EQ(one.err, eight.err);
        if (std::string(shape) == "--jsonl") {
            std::vector<std::string> lines = ParseJsonLines(eight.out);
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(kFiles));
            EXPECT_EQ(lines[1], File("many/00001.flv") + "\tok");
            EXPECT_EQ(lines[97], File("many/00097.flv") + "\tnot FLV");
        }
    }
}

TEST_F(ArchiveRun, WorkerCountsAreChecked)
{
    for (std::vector<std::string> args :
         {std::vector<std::string>{"-j"}, {"-j", "0"}, {"-j", "x"}, {"-j1025"}, {"--jobs=-3"}}) {
        args.insert(args.begin(), "info");
        if (args.size() > 2 || args[1] != "-j")
            args.push_back(File("good"));
        ProcessResult r = Tool(args);
        EXPECT_EQ(r.exitCode, 2) << args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("(try --help)"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Tool({"info", "--jobs", "3", "--jsonl", File("good")}).exitCode, 0);
}

// Standard error on a terminal: the line shows once the run has taken a
// quarter of a second (held up here by a full pipe on standard output, which
// the test empties only later) and is cleared at the end.
TEST_F(ArchiveRun, ProgressLineOnATerminal)
{
    const int kFiles = 300; // about 100 KB of JSON lines
    ASSERT_EQ(mkdir(File("many").c_str(), 0755), 0);
    for (int i = 0; i < kFiles; ++i)
        Put("many/" + std::to_string(1000 + i) + ".flv", Clip(1));
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    fcntl(out[0], F_SETPIPE_SZ, 4096);
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const std::string tool = UZERAZ_FLV_TOOL, many = File("many");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        execl(tool.c_str(), tool.c_str(), "info", "--jsonl", "-j", "2", many.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(slave);
    close(out[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));

    // Both to their ends (the terminal's is EIO once the program is gone).
    std::string jsonl, terminal;
    for (int open = 2; open > 0;) {
        pollfd p[2] = {{out[0], POLLIN, 0}, {master, POLLIN, 0}};
        ASSERT_GT(poll(p, 2, 20000), 0) << "the program hangs";
        for (int k = 0; k < 2; ++k) {
            if (p[k].fd < 0 || !(p[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buf[4096];
            ssize_t n = read(p[k].fd, buf, sizeof buf);
            if (n > 0) {
                (k ? terminal : jsonl).append(buf, static_cast<std::size_t>(n));
            } else {
                close(p[k].fd);
                (k ? master : out[0]) = -1;
                --open;
            }
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ParseJsonLines(jsonl).size(), static_cast<std::size_t>(kFiles));
    // "uzeraz-flv: DONE/TOTAL files, RATE MB/s", DONE as far as the run had come.
    std::size_t at = terminal.find("\ruzeraz-flv: ");
    ASSERT_NE(at, std::string::npos) << terminal;
    std::size_t done = std::strtoul(terminal.c_str() + at + 13, nullptr, 10);
    EXPECT_GE(done, 1u);
    EXPECT_LE(done, static_cast<std::size_t>(kFiles));
    std::size_t rest = terminal.find("/" + std::to_string(kFiles) + " files, ", at);
    ASSERT_NE(rest, std::string::npos) << terminal;
    EXPECT_NE(terminal.find(" MB/s\033[K", rest), std::string::npos) << terminal;
    ASSERT_GE(terminal.size(), 4u);
    EXPECT_EQ(terminal.substr(terminal.size() - 4), "\r\033[K") << terminal;
}

// The README's recipe for an archive spread over several hosts, with this
// machine as the only host: one job per batch of folders, the JSON lines of
// every job gathered in one stream.
TEST_F(ArchiveRun, GnuParallelGathersTheLinesOfEveryHost)
{
    const std::string archive = File("archive");
    for (const char* folder : {"archive", "archive/x", "archive/x/y", "archive/z z"})
        ASSERT_EQ(mkdir(File(folder).c_str(), 0755), 0);
    const std::string first = archive + "/x/y/clip.flv";
    ASSERT_TRUE(testsupport::RunFfmpeg(
                    {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:d=1", "-c:v", "flv", first})
                    .ok());
    const std::string bytes = testsupport::ReadFileBytes(first);
    const std::vector<std::string> copies = {archive + "/top.flv", archive + "/x/clip.dat",
                                             archive + "/z z/it's.flv"};
    for (const std::string& name : copies)
        Put(name.substr(m_dir.path().size() + 1),
            FlvWriter(FlvWriter::Empty{}).Raw(FlvWriter::Bytes(bytes.begin(), bytes.end())));
    Put("archive/x/y/bad.flv", FlvWriter(FlvWriter::Empty{}).Raw(FlvWriter::Pattern(64)));

    ProcessResult folders = testsupport::RunProcess({"find", archive, "-type", "d", "-print0"});
    ASSERT_EQ(folders.exitCode, 0);
    ProcessResult gathered =
        testsupport::RunProcess({"parallel", "-0", "-N", "2", "--sshlogin", "2/:", UZERAZ_FLV_TOOL,
                                 "info", "--jsonl", "-j", "2", "--", "{}"},
                                folders.out);
    // parallel's status is the number of jobs that failed: the one with bad.flv.
    EXPECT_EQ(gathered.exitCode, 1) << gathered.err;
    std::vector<std::string> lines = ParseJsonLines(gathered.out);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         archive + "/top.flv\tok", archive + "/x/clip.dat\tok",
                         archive + "/x/y/bad.flv\tnot FLV", archive + "/x/y/clip.flv\tok",
                         archive + "/z z/it's.flv\tok"}));
    // Ten pictures at 10 a second end at 1 s.
    EXPECT_NE(gathered.out.find("\"durationMs\": 1000"), std::string::npos) << gathered.out;
}

} // namespace
