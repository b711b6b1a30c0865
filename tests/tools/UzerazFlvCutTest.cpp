// uzeraz-flv against what happens to files for real: inputs cut while they
// are read, extractions killed part way, inputs that are not files, outputs
// a shell would refuse or follow, and standard output closed.
#include "tests/flv/FlvCutFile.h"

#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using testsupport::FlvCutFile;
using testsupport::FlvWriter;
using testsupport::FolderNames;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 50;
// Tags enough that a run is often cut while it reads. Under the address
// sanitizer the tool reads some ten times slower, and so does this test's
// own extraction of what each cut file holds (then most of a run's time):
// a tenth of the file gives runs as long as the whole one gives elsewhere.
#ifdef __SANITIZE_ADDRESS__
constexpr std::size_t kTags = 24000;
#else
constexpr std::size_t kTags = 240000;
#endif

// The tool started without waiting for it: standard output and error go to
// files (or standard output is closed), standard input is /dev/null.
class ToolRun
{
public:
    ToolRun(std::vector<std::string> args, const std::string& logs, bool closeStdout = false)
        : m_out(logs + "/stdout"), m_err(logs + "/stderr")
    {
        args.insert(args.begin(), UZERAZ_FLV_TOOL);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (closeStdout)
            posix_spawn_file_actions_addclose(&actions, 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ToolRun()
    {
        if (m_pid > 0 && m_status < 0) {
            kill(m_pid, SIGKILL);
            Wait();
        }
        unlink(m_out.c_str());
        unlink(m_err.c_str());
    }

    void Kill()
    {
        if (!Ended())
            kill(m_pid, SIGKILL);
    }
    // Whether it has ended by now; never waits.
    bool Ended()
    {
        int status = 0;
        if (m_status < 0 && m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return m_status >= 0;
    }
    // The exit status, 128 + the signal that ended it, or -1 when it is
    // still running after `limit` (then it is killed: a hang fails, it does
    // not stop the test).
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        auto until = Clock::now() + limit;
        while (m_pid > 0 && !Ended()) {
            if (Clock::now() > until) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                m_status = 1000;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return m_status;
    }
    std::string out() const { return ReadFileBytes(m_out); }
    std::string err() const { return ReadFileBytes(m_err); }

private:
    std::string m_out, m_err;
    pid_t m_pid = -1;
    int m_status = -1;
};

// The record `info` printed, from its name=value lines.
flv::FlvInfo Parse(const std::string& lines)
{
    flv::FlvInfo i;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        auto n = [&] { return std::stoll(value); };
        if (key == "durationMs")
            i.durationMs = n();
        else if (key == "fileSize")
            i.fileSize = n();
        else if (key == "videoHeader")
            i.videoHeader = static_cast<std::uint8_t>(n());
        else if (key == "videoCodec")
            i.videoCodec = value;
        else if (key == "frameRate100")
            i.frameRate100 = static_cast<std::int32_t>(n());
        else if (key == "videoBitRate")
            i.videoBitRate = static_cast<std::int32_t>(n());
        else if (key == "totalFrames")
            i.totalFrames = static_cast<std::int32_t>(n());
        else if (key == "audioHeader")
            i.audioHeader = static_cast<std::uint8_t>(n());
        else if (key == "audioCodec")
            i.audioCodec = value;
        else if (key == "sampleRate")
            i.sampleRate = static_cast<std::int32_t>(n());
        else if (key == "channels")
            i.channels = static_cast<std::int32_t>(n());
        else if (key == "audioBitRate")
            i.audioBitRate = static_cast<std::int32_t>(n());
    }
    return i;
}

class UzerazFlvCut : public ::testing::Test
{
protected:
    UzerazFlvCut() : m_file(kTags) {}
    void SetUp() override
    {
        m_input = m_dir.File("in.flv");
        ASSERT_TRUE(m_file.Write(m_input));
    }
    // Times an uncut run of args, once the caches are warm: the first span
    // of the moments below.
    void Time(const std::vector<std::string>& args)
    {
        Clock::duration fastest = Clock::duration::max();
        for (int k = 0; k < 3; ++k) {
            auto begin = Clock::now();
            ToolRun run(args, m_logs.path());
            EXPECT_EQ(run.Wait(), 0) << run.err();
            fastest = std::min(fastest, Clock::now() - begin);
        }
        m_span = fastest * 13 / 10;
    }
    // Sleeps until a moment from the start of `run` to a little past its
    // end: within 1.3 times an uncut run at first, then within what runs take
    // now. A busy machine wakes this thread late, after short runs have ended,
    // so a run found ended shortens the span and one found running widens it;
    // about a quarter of the runs end first, however loaded the machine is.
    void SleepToAMomentOf(ToolRun& run)
    {
        std::this_thread::sleep_for(m_span * static_cast<int>(m_rng() % 1000) / 1000);
        m_span = run.Ended() ? m_span * 4 / 5 : m_span * 107 / 100;
    }
    std::size_t PickCut(int run)
    {
        return run % 2 == 0 ? m_rng() % (1 << 16) : m_rng() % m_file.size();
    }

    FlvCutFile m_file;
    TempDir m_dir;
    TempDir m_logs; // what the tool prints, away from the folder it writes in
    std::string m_input;
    std::mt19937 m_rng{2024};
    Clock::duration m_span{};
};

TEST_F(UzerazFlvCut, InfoOfAFileCutWhileItIsRead)
{
    std::vector<std::string> args{"info", m_input};
    Time(args);
    int saw = 0;
    for (int run = 0; run < kRuns && !HasFailure(); ++run) {
        std::size_t cut = PickCut(run);
        ToolRun info(args, m_logs.path());
        SleepToAMomentOf(info);
        ASSERT_EQ(truncate(m_input.c_str(), static_cast<off_t>(cut)), 0);
        ASSERT_EQ(info.Wait(), 0) << "run " << run << ": " << info.err();
        flv::FlvInfo got = Parse(info.out());
        EXPECT_TRUE(m_file.IsScanOfCut(got, cut)) << "run " << run << ", cut at " << cut;
        saw += got.fileSize != static_cast<std::int64_t>(m_file.size());
        ASSERT_TRUE(m_file.Restore(m_input, cut));
    }
    EXPECT_GE(saw, 5);
}

TEST_F(UzerazFlvCut, ExtractionOfAFileCutWhileItIsRead)
{
    std::string out = m_dir.File("out.mp3");
    std::vector<std::string> args{"extract-mp3", m_input, out};
    Time(args);
    const std::string all = m_file.AudioOf(m_file.size());
    int saw = 0;
    for (int run = 0; run < kRuns && !HasFailure(); ++run) {
        std::size_t cut = PickCut(run);
        ToolRun extract(args, m_logs.path());
        SleepToAMomentOf(extract);
        ASSERT_EQ(truncate(m_input.c_str(), static_cast<off_t>(cut)), 0);
        int status = extract.Wait();
        if (status != 0) {
            // Cut before the tool looked at it, too short to hold audio.
            EXPECT_EQ(status, 1) << extract.err();
            EXPECT_LT(cut, m_file.PrefixOf(1));
        } else {
            std::string audio = ReadFileBytes(out);
            EXPECT_TRUE(m_file.IsAudioOfCut(audio, cut)) << "run " << run << ", cut at " << cut;
            saw += audio.size() != all.size();
        }
        ASSERT_TRUE(m_file.Restore(m_input, cut));
    }
    EXPECT_GE(saw, 5);
}

TEST_F(UzerazFlvCut, KilledExtractionLeavesTheWholeOutputOrNothing)
{
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    std::string out = m_dir.File("out.mp3");
    std::vector<std::string> args{"extract-mp3", m_input, out};
    Time(args);
    const std::string all = m_file.AudioOf(m_file.size());
    const std::string old = "an older file of that name";
    int cutShort = 0;
    for (int run = 0; run < kRuns && !HasFailure(); ++run) {
        // Every other run replaces an existing file.
        bool existing = run % 2 == 1;
        unlink(out.c_str());
        if (existing) {
            ASSERT_TRUE(FlvWriter(FlvWriter::Empty{})
                            .Raw(FlvWriter::Bytes(old.begin(), old.end()))
                            .WriteFile(out));
        }
        {
            ToolRun extract(args, m_logs.path());
            SleepToAMomentOf(extract);
            extract.Kill();
            int status = extract.Wait();
            EXPECT_TRUE(status == 0 || status == 128 + SIGKILL) << status;
        }
        // Whatever the tool left running (the child that finishes putting
        // a replacement in place) comes to us, and is waited for.
        while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
        std::vector<std::string> names = FolderNames(m_dir.path());
        std::string got = ReadFileBytes(out);
        bool complete = names == std::vector<std::string>{"in.flv", "out.mp3"} && got == all;
        bool untouched = existing
                             ? names == std::vector<std::string>{"in.flv", "out.mp3"} && got == old
                             : names == std::vector<std::string>{"in.flv"};
        EXPECT_TRUE(complete || untouched)
            << "run " << run << ": " << ::testing::PrintToString(names) << ", " << got.size()
            << " bytes";
        cutShort += untouched;
    }
    EXPECT_GE(cutShort, 5);
}

class UzerazFlvFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_clip = m_dir.File("clip.flv");
        ASSERT_TRUE(
            FlvWriter().Audio(0, 0x2F, {1, 2, 3}).Audio(26, 0x2F, {4, 5}).WriteFile(m_clip));
    }
    TempDir m_dir;
    TempDir m_logs;
    std::string m_clip;
};

TEST_F(UzerazFlvFiles, InputsThatAreNotFilesAreRefusedAtOnce)
{
    std::string fifo = m_dir.File("fifo.flv");
    std::string busy = m_dir.File("busy.flv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(busy.c_str(), 0600), 0);
    int writer = open(busy.c_str(), O_RDWR | O_NONBLOCK); // a FIFO with a writer
    ASSERT_GE(writer, 0);
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "not a regular file (a FIFO)"},
        {busy, "not a regular file (a FIFO)"},
        {"/dev/zero", "not a regular file (a device)"},
        {m_dir.path(), "not a regular file (a directory)"},
    };
    for (const auto& [path, reason] : cases) {
        std::vector<std::vector<std::string>> runs{{"extract-mp3", path, m_dir.File("out.mp3")},
                                                   {"extract-audio", path, m_dir.File("out.mp3")},
                                                   {"remux", path, m_dir.File("out.mkv")},
                                                   {"fix", path, m_dir.File("out.flv")}};
        // info walks a folder it is given; anything else it refuses as extract-mp3 does.
        if (path != m_dir.path())
            runs.push_back({"info", path});
        for (const std::vector<std::string>& args : runs) {
            ToolRun run(args, m_logs.path());
            ASSERT_EQ(run.Wait(std::chrono::seconds(5)), 3) << args[0] << " " << path;
            EXPECT_EQ(run.err(), "uzeraz-flv: " + path + ": " + reason + "\n");
            EXPECT_EQ(run.out(), "");
        }
    }
    close(writer);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("out.mp3")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("out.mkv")));
}

TEST_F(UzerazFlvFiles, RejectionsReadTheSameInEveryCommand)
{
    const std::pair<FlvWriter, std::string> cases[] = {
        {FlvWriter(FlvWriter::Empty{}).Header(0).Audio(0, 0x2F, {1}), "version 0"},
        {FlvWriter(FlvWriter::Empty{}).Raw({'F', 'L', 'V', 1}), "shorter than 10 bytes"},
        {FlvWriter(FlvWriter::Empty{}).Raw(FlvWriter::Pattern(64)), "not FLV"},
    };
    std::string bad = m_dir.File("bad.flv");
    for (const auto& [file, reason] : cases) {
        ASSERT_TRUE(file.WriteFile(bad));
        for (std::vector<std::string> args : {std::vector<std::string>{"info", bad},
                                              {"extract-mp3", bad, "-"},
                                              {"extract-audio", bad, m_dir.File("out.mp3")},
                                              {"remux", bad, m_dir.File("out.mkv")},
                                              {"fix", bad, m_dir.File("out.flv")},
                                              {"thumbnail", bad, m_dir.File("out.png")}}) {
            ToolRun run(args, m_logs.path());
            ASSERT_EQ(run.Wait(), 3) << args[0];
            EXPECT_EQ(run.err(), "uzeraz-flv: " + bad + ": " + reason + "\n") << args[0];
        }
    }
}

TEST_F(UzerazFlvFiles, OutputsAreTakenAsARedirectTakesThem)
{
    std::string readOnly = m_dir.File("kept.mp3");
    ASSERT_TRUE(FlvWriter(FlvWriter::Empty{}).Raw({9, 9}).WriteFile(readOnly));
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    std::string dangling = m_dir.File("link.mp3");
    ASSERT_EQ(symlink("made.mp3", dangling.c_str()), 0);
    std::string longest = m_dir.File(std::string(NAME_MAX - 4, 'x') + ".mp3");
    std::string fifo = m_dir.File("fifo.mp3");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {readOnly, readOnly + ": cannot create output: Permission denied\n"},
        {dangling, ""},
        {longest, ""},
        {fifo, fifo + ": cannot create output: No such device or address\n"},
    };
    for (const auto& [out, err] : cases) {
        ToolRun run({"extract-mp3", m_clip, out}, m_logs.path());
        ASSERT_EQ(run.Wait(std::chrono::seconds(5)), err.empty() ? 0 : 1) << out;
        EXPECT_EQ(run.err(), err.empty() ? "" : "uzeraz-flv: " + err);
    }
    EXPECT_EQ(ReadFileBytes(readOnly), std::string("\x09\x09"));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(ReadFileBytes(m_dir.File("made.mp3")), std::string("\x01\x02\x03\x04\x05"));
    EXPECT_EQ(ReadFileBytes(longest), std::string("\x01\x02\x03\x04\x05"));
}

TEST_F(UzerazFlvFiles, ClosedStandardOutputIsAWriteError)
{
    ToolRun extract({"extract-mp3", m_clip, "-"}, m_logs.path(), true);
    EXPECT_EQ(extract.Wait(), 1);
    EXPECT_EQ(extract.err(), "uzeraz-flv: standard output: write failed: Bad file descriptor\n");
    ToolRun info({"info", m_clip}, m_logs.path(), true);
    EXPECT_EQ(info.Wait(), 1);
    EXPECT_EQ(info.err(), "uzeraz-flv: standard output: Bad file descriptor\n");
}

// A folder run whose output goes nowhere stops instead of reading the rest
// of the archive: the files after the good ones, each of which it would
// refuse on standard error, are never reached.
TEST_F(UzerazFlvFiles, AFolderRunStopsWhenItsOutputFails)
{
    const std::string folder = m_dir.File("archive");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string clip = ReadFileBytes(m_clip);
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(1000 + i);
        std::ofstream(folder + "/a" + n + ".flv", std::ios::binary) << clip;
        std::ofstream(folder + "/b" + n + ".flv", std::ios::binary)
            << std::string("FLV\x02\x05\0\0\0\x09\0\0\0\0", 13);
    }
    for (const char* jobs : {"-j1", "-j4"}) {
        ToolRun run({"info", jobs, folder}, m_logs.path(), true);
        EXPECT_EQ(run.Wait(), 1) << jobs;
        EXPECT_EQ(run.err(), "uzeraz-flv: standard output: Bad file descriptor\n") << jobs;
    }
}

} // namespace
