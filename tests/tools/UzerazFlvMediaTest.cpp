// uzeraz-flv's extract-audio and remux run as programs: their words and exit
// codes, the companion found from the tool's own location, and copies
// interrupted by a signal, which leave no file behind.
#include "flv/jobs/FlvJob.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using testsupport::FlvWriter;
using testsupport::FolderNames;
using testsupport::ProcessResult;
using testsupport::ReadFileBytes;
using testsupport::RunFfmpeg;
using testsupport::TempDir;
using tooltest::Tool;

extern char** environ;

namespace {

class UzerazFlvMedia : public ::testing::Test
{
protected:
    std::string Make(const std::string& name, const std::vector<std::string>& codecs)
    {
        std::string path = m_dir.File(name);
        std::vector<std::string> args{"-f",  "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=1",
                                      "-f",  "lavfi", "-i", "sine=duration=1:sample_rate=22050",
                                      "-ac", "1"};
        args.insert(args.end(), codecs.begin(), codecs.end());
        args.push_back(path);
        EXPECT_TRUE(RunFfmpeg(args).ok());
        return path;
    }
    TempDir m_dir;
};

TEST_F(UzerazFlvMedia, UsageErrors)
{
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"extract-audio"},
                                               {"extract-audio", "a.flv", "b.mp3", "c"},
                                               {"remux", "a.flv"},
                                               {"remux"}}) {
        ProcessResult r = Tool(args);
        EXPECT_EQ(r.exitCode, 2) << args.size();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("uzeraz-flv: "), std::string::npos);
    }
    ProcessResult help = Tool({"--help"});
    EXPECT_NE(help.out.find("uzeraz-flv extract-audio [--as-is] FILE [OUT]"), std::string::npos);
    EXPECT_NE(help.out.find("uzeraz-flv remux [--as-is] FILE OUT.mp4|OUT.mkv"), std::string::npos);
}

// One parser and one exit-status table for every command: an unknown option
// is a usage error, "--" ends the options, and an input that is not there
// is status 3, whichever command is given it.
TEST_F(UzerazFlvMedia, EveryCommandReadsItsArgumentsTheSameWay)
{
    const std::string gone = m_dir.File("gone.flv");
    const std::string dashed = "-gone.flv"; // a name like an option, in the test's folder
    const std::vector<std::vector<std::string>> commands = {
        {"info"},
        {"check"},
        {"extract-mp3", "OUT.mp3"},
        {"fix", "OUT.flv"},
        {"extract-audio", "OUT.mp3"},
        {"remux", "OUT.mkv"},
        {"thumbnail", "OUT.png"},
        {"sheet", "OUT.png"},
    };
    for (const std::vector<std::string>& c : commands) {
        SCOPED_TRACE(c[0]);
        auto with = [&](std::vector<std::string> head, const std::string& input) {
            head.insert(head.begin(), c[0]);
            head.push_back(input);
            if (c.size() > 1)
                head.push_back(m_dir.File(c[1]));
            return head;
        };
        ProcessResult bogus = Tool(with({"--bogus"}, gone));
        EXPECT_EQ(bogus.exitCode, 2);
        EXPECT_EQ(bogus.out, "");
        EXPECT_EQ(bogus.err, "uzeraz-flv: unknown option --bogus (try --help)\n");

        ProcessResult missing = Tool(with({}, gone));
        EXPECT_EQ(missing.exitCode, 3);
        EXPECT_EQ(missing.err,
                  "uzeraz-flv: " + gone + ": cannot open: No such file or directory\n");

        ProcessResult ended = Tool(with({"--"}, dashed));
        EXPECT_EQ(ended.exitCode, 3);
        EXPECT_EQ(ended.err,
                  "uzeraz-flv: " + dashed + ": cannot open: No such file or directory\n");
    }
    EXPECT_EQ(FolderNames(m_dir.path()), std::vector<std::string>{});
    ProcessResult help = Tool({"--help"});
    EXPECT_NE(help.out.find("  3  an input cannot be read or is not FLV\n"), std::string::npos);
}

// FFmpeg's own lines come out as ours: errors only, each naming the file.
TEST_F(UzerazFlvMedia, FfmpegSpeaksThroughOurMessages)
{
    FlvWriter w;
    for (std::uint32_t k = 0; k < 10; ++k)
        w.Video(k * 40, 0x12, FlvWriter::Pattern(500, static_cast<std::uint8_t>(k + 3)));
    const std::string file = m_dir.File("garbage.flv");
    ASSERT_TRUE(w.WriteFile(file));
    ProcessResult r = Tool({"thumbnail", file, m_dir.File("g.png")});
    EXPECT_EQ(r.exitCode, 1);
    const std::vector<std::string> lines = testsupport::Lines(r.err);
    ASSERT_GT(lines.size(), 1u) << r.err;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("uzeraz-flv: " + file + ": ", 0), 0u) << line;
        EXPECT_EQ(line.find(" @ 0x"), std::string::npos) << line;
    }
}

TEST_F(UzerazFlvMedia, ThumbnailWordsAndExitCodes)
{
    std::string clip = Make("clip.flv", {"-c:v", "flv", "-c:a", "libmp3lame"});
    std::ofstream(m_dir.File("text.flv")) << "plain text, not a video";
    std::string audio = m_dir.File("audio.flv");
    ASSERT_TRUE(
        RunFfmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "libmp3lame", audio}).ok());
    const std::string out = m_dir.File("out.png");
    struct
    {
        std::vector<std::string> args;
        int status;
        const char* says; // a part of the error line, "" none
    } const rows[] = {
        {{"thumbnail", clip, out, "-s", "32", "-t", "0:00.5"}, 0, ""},
        {{"thumbnail", "-s", "32", "--", clip, out}, 0, ""},
        {{"thumbnail", clip}, 2, "thumbnail needs IN and OUT"},
        {{"thumbnail", clip, out, "-s", "0"}, 2, "-s takes a size"},
        {{"thumbnail", clip, out, "-s", "12x"}, 2, "-s takes a size"},
        {{"thumbnail", clip, out, "-t", "1:75"}, 2, "-t takes a time"},
        {{"thumbnail", clip, out, "--bogus"}, 2, "unknown option --bogus"},
        {{"thumbnail", m_dir.File("text.flv"), out}, 3, "text.flv: not FLV"},
        {{"thumbnail", m_dir.File("none.flv"), out}, 3, "none.flv: "},
        {{"thumbnail", audio, out}, 1, "audio.flv: the file has no video"},
    };
    for (const auto& row : rows) {
        std::filesystem::remove(out);
        ProcessResult r = Tool(row.args);
        EXPECT_EQ(r.exitCode, row.status) << row.args.back() << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
        // A picture only when it succeeded, never an empty or partial file.
        EXPECT_EQ(std::filesystem::exists(out), row.status == 0) << row.args.back();
        if (row.status == 0) {
            EXPECT_EQ(ReadFileBytes(out).substr(1, 3), "PNG");
        }
    }
}

TEST_F(UzerazFlvMedia, SheetWordsAndExitCodes)
{
    std::string clip = Make("clip.flv", {"-c:v", "flv", "-c:a", "libmp3lame"});
    std::ofstream(m_dir.File("text.flv")) << "plain text, not a video";
    const std::string out = m_dir.File("sheet.png");
    struct
    {
        std::vector<std::string> args;
        int status;
        const char* says;
    } const rows[] = {
        {{"sheet", clip, out, "--grid", "3x2", "-w", "480"}, 0, ""},
        {{"sheet", clip, out, "--grid", "3"}, 2, "--grid takes COLUMNSxROWS"},
        {{"sheet", clip, out, "--grid", "0x2"}, 2, "--grid takes COLUMNSxROWS"},
        {{"sheet", clip, out, "-w", "100"}, 2, "-w takes a width"},
        {{"sheet", clip}, 2, "sheet needs IN and OUT"},
        {{"sheet", m_dir.File("text.flv"), out}, 3, "text.flv: not FLV"},
    };
    for (const auto& row : rows) {
        std::filesystem::remove(out);
        ProcessResult r = Tool(row.args);
        EXPECT_EQ(r.exitCode, row.status) << row.args.back() << r.err;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
        EXPECT_EQ(std::filesystem::exists(out), row.status == 0) << row.args.back();
    }
}

TEST_F(UzerazFlvMedia, PlotWritesEachFormatAndSaysWhatItRefuses)
{
    std::string clip = Make("clip.flv", {"-c:v", "flv", "-c:a", "libmp3lame"});
    std::ofstream(m_dir.File("text.flv")) << "plain text, not a video";
    struct
    {
        std::vector<std::string> args;
        int status;
        const char* says;
    } const rows[] = {
        {{"plot", clip, m_dir.File("p.csv")}, 0, ""},
        {{"plot", clip, m_dir.File("p.svg"), "-w", "640", "-h", "200"}, 0, ""},
        {{"plot", "-w", "640", "-h", "200", clip, m_dir.File("p.PNG")}, 0, ""},
        {{"plot", clip, m_dir.File("p.gif")}, 2, "plot writes OUT.svg, OUT.png or OUT.csv"},
        {{"plot", clip, m_dir.File("p.svg"), "-h", "50"}, 2, "-h takes a height"},
        {{"plot", clip, m_dir.File("p.png"), "-w"}, 2, "-w needs a value"},
        {{"plot", m_dir.File("text.flv"), m_dir.File("t.svg")}, 3, "text.flv: not FLV"},
        {{"plot", m_dir.File("text.flv"), m_dir.File("t.png")}, 3, "text.flv: not FLV"},
    };
    for (const auto& row : rows) {
        ProcessResult r = Tool(row.args);
        EXPECT_EQ(r.exitCode, row.status) << row.args[2] << r.err;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadFileBytes(m_dir.File("p.csv"))
                  .rfind("second,video_kbit,audio_kbit,keyframes,findings\n0,", 0),
              0u);
    // The SVG is one that an SVG renderer draws, at its size; the PNG too.
    ProcessResult drawn =
        testsupport::RunProcess({"rsvg-convert", m_dir.File("p.svg"), "-o", m_dir.File("svg.png")});
    EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
    for (const char* png : {"svg.png", "p.PNG"}) {
        ProcessResult size =
            testsupport::RunProcess({"ffprobe", "-v", "error", "-show_entries",
                                     "stream=width,height", "-of", "csv=p=0", m_dir.File(png)});
        EXPECT_EQ(size.out, "640,200\n") << png;
    }
    for (const char* none : {"p.gif", "t.svg", "t.png"})
        EXPECT_FALSE(std::filesystem::exists(m_dir.File(none))) << none;
}

TEST_F(UzerazFlvMedia, ExtractAudioTellsTheNameItChose)
{
    std::string mp3 = Make("tone.flv", {"-c:v", "flv", "-c:a", "libmp3lame"});
    ProcessResult r = Tool({"extract-audio", mp3});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, m_dir.File("tone.mp3") + "\n");
    EXPECT_EQ(ReadFileBytes(m_dir.File("tone.mp3")), Tool({"extract-mp3", mp3, "-"}).out);

    // Given a name, nothing is printed; '-' writes standard output.
    EXPECT_EQ(Tool({"extract-audio", mp3, m_dir.File("named.mp3")}).out, "");
    std::string aac = Make("aac.flv", {"-c:a", "aac"});
    ProcessResult piped = Tool({"extract-audio", aac, "-"});
    EXPECT_EQ(piped.exitCode, 0);
    ASSERT_GT(piped.out.size(), 8u);
    EXPECT_EQ(piped.out.substr(4, 8), "ftypM4A ");
}

TEST_F(UzerazFlvMedia, DecodedAudioRunsInTheCompanionAndSaysSo)
{
    std::string nelly = Make("n.flv", {"-c:a", "nellymoser"});
    ProcessResult r = Tool({"extract-audio", nelly});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, m_dir.File("n.wav") + "\n");
    EXPECT_EQ(
        r.err,
        "uzeraz-flv: " + nelly +
            ": Nellymoser audio decoded to 16-bit PCM: no audio file format carries it as it is\n");
    // Its refusals read like the tool's own.
    ProcessResult pipe = Tool({"extract-audio", nelly, "-"});
    EXPECT_EQ(pipe.exitCode, 1);
    EXPECT_EQ(pipe.err, "uzeraz-flv: " + nelly +
                            ": Nellymoser audio is written only to a file (.wav or .flac)\n");
}

// The last audio tag of a second of ADPCM stamped two hours on: the copy
// fills the jump with silence as it writes it, so what it holds stays small
// (the whole silence in memory would be 300 MiB), and the sound keeps its
// place: the file lasts the two hours.
TEST_F(UzerazFlvMedia, AJumpInDecodedAudioIsFilledAsItIsWritten)
{
    const std::string clip = Make("jump.flv", {"-vn", "-c:a", "adpcm_swf"});
    std::string bytes = ReadFileBytes(clip);
    std::size_t last = 0;
    auto byte = [&](std::size_t k) { return std::size_t{static_cast<unsigned char>(bytes[k])}; };
    for (std::size_t at = 13; at + 11 <= bytes.size();) {
        if (byte(at) == 8)
            last = at;
        at += 11 + (byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3)) + 4;
    }
    ASSERT_GT(last, 0u);
    const std::uint32_t ms = 2 * 3600 * 1000;
    bytes[last + 4] = static_cast<char>(ms >> 16);
    bytes[last + 5] = static_cast<char>(ms >> 8);
    bytes[last + 6] = static_cast<char>(ms);
    std::ofstream(clip, std::ios::binary | std::ios::trunc) << bytes;
    const std::string out = m_dir.File("jump.flac");
    const long peak = tooltest::PeakKib({"extract-audio", clip, out});
    EXPECT_GT(peak, 0);
#ifndef __SANITIZE_ADDRESS__
    // Under the address sanitizer the freed chunks wait in its quarantine
    // (256 MiB), so the copy's own bound is measured in the normal build only.
    EXPECT_LT(peak, 64 * 1024);
#endif
    const ProcessResult probe = testsupport::RunProcess(
        {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", out});
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    EXPECT_NEAR(std::stod(probe.out), 7200, 1);
}

TEST_F(UzerazFlvMedia, RemuxMessagesAndExitCodes)
{
    std::string clip = Make("c.flv", {"-c:v", "flv", "-c:a", "adpcm_swf"});
    ProcessResult r = Tool({"remux", clip, m_dir.File("c.mp4")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "uzeraz-flv: " + clip + ": MP4 cannot carry ADPCM audio, even decoded: use .mkv\n");
    r = Tool({"remux", clip, m_dir.File("c.mkv")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "uzeraz-flv: " + clip +
                         ": ADPCM audio decoded to FLAC: no container carries it as it is\n");
    // Not a terminal: no progress line.
    EXPECT_EQ(r.err.find('\r'), std::string::npos);
    r = Tool({"remux", m_dir.File("missing.flv"), m_dir.File("m.mkv")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "uzeraz-flv: " + m_dir.File("missing.flv") +
                         ": cannot open: No such file or directory\n");
    std::string device = m_dir.File("device.flv");
    ASSERT_TRUE(FlvWriter().Audio(0, 0xF2, {1, 2}).WriteFile(device));
    r = Tool({"extract-audio", device});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "uzeraz-flv: " + device +
                         ": audio is Device-specific (SoundFormat 15), which no audio file "
                         "format carries\n");
    EXPECT_EQ(FolderNames(m_dir.path()),
              (std::vector<std::string>{"c.flv", "c.mkv", "device.flv"}));
}

// The tool finds its companion from where it is itself, as the installed
// program does: <bin>/../<libdir>/uzeraz/uzeraz-flv-media.
TEST_F(UzerazFlvMedia, TheCompanionIsFoundBesideTheTool)
{
    namespace fs = std::filesystem;
    std::string clip = Make("c.flv", {"-c:v", "flv", "-c:a", "libmp3lame"});
    fs::create_directories(m_dir.File("prefix/bin"));
    std::string tool = m_dir.File("prefix/bin/uzeraz-flv");
    fs::copy_file(UZERAZ_FLV_TOOL, tool);
    std::string companion = m_dir.File("prefix/bin/../" UZERAZ_MEDIA_SUBDIR "/uzeraz-flv-media");
    ProcessResult r = Tool({"remux", clip, m_dir.File("c.mkv")}, tool);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "uzeraz-flv: cannot run " + companion + ": No such file or directory\n");
    // What needs no companion still runs.
    EXPECT_EQ(Tool({"extract-audio", clip, m_dir.File("c.mp3")}, tool).exitCode, 0);

    fs::create_directories(fs::path(companion).parent_path());
    fs::copy_file(UZERAZ_FLV_MEDIA, companion);
    r = Tool({"remux", clip, m_dir.File("c.mkv")}, tool);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(m_dir.File("c.mkv")));
}

// FFmpeg's libraries take longer to load than a whole scan: the tool itself
// links none of them (nor any other shared library).
TEST_F(UzerazFlvMedia, TheToolLinksNoSharedLibrary)
{
    if (!UZERAZ_TOOL_STATIC)
        GTEST_SKIP() << "instrumented builds link the tool dynamically";
    ProcessResult r = testsupport::RunProcess({"readelf", "-d", UZERAZ_FLV_TOOL});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.find("(NEEDED)"), std::string::npos) << r.out;
    ProcessResult companion = testsupport::RunProcess({"readelf", "-d", UZERAZ_FLV_MEDIA});
    EXPECT_NE(companion.out.find("libavformat"), std::string::npos);
}

// On a terminal, a line that counts up and is cleared at the end.
TEST_F(UzerazFlvMedia, ProgressShowsOnATerminal)
{
    FlvWriter w;
    for (std::uint32_t i = 0; i < 20000; ++i)
        w.Audio(i * 2, 0x3E, FlvWriter::Pattern(44, static_cast<std::uint8_t>(i)));
    std::string in = m_dir.File("p.flv");
    ASSERT_TRUE(w.WriteFile(in));
    // script(1) runs the command on a pseudo-terminal and echoes what it shows.
    ProcessResult r = testsupport::RunProcess(
        {"script", "-qefc",
         std::string(UZERAZ_FLV_TOOL) + " remux '" + in + "' '" + m_dir.File("p.mkv") + "'",
         "/dev/null"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\ruzeraz-flv: remux " + in + "   0 %"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("remux " + in + " 100 %"), std::string::npos);
    EXPECT_EQ(r.out.substr(r.out.size() - 4), "\r\033[K");
}

pid_t Spawn(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A copy stopped by SIGTERM or SIGINT at any moment leaves either the whole
// output (it had finished) or nothing: never a part, never a temporary file.
TEST_F(UzerazFlvMedia, AnInterruptedCopyLeavesNothing)
{
    // Many small packets: a copy long enough to be caught in the middle.
    FlvWriter w;
    const std::uint32_t tags = 400000;
    for (std::uint32_t i = 0; i < tags; ++i)
        w.Audio(i * 2, 0x3E, FlvWriter::Pattern(44, static_cast<std::uint8_t>(i)));
    std::string in = m_dir.File("long.flv");
    ASSERT_TRUE(w.WriteFile(in));
    std::string out = m_dir.File("long.mkv");

    int stopped = 0, killed = 0, finished = 0;
    for (int round = 0; round < 12; ++round) {
        pid_t pid = Spawn({UZERAZ_FLV_TOOL, "remux", in, out});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 20 * round));
        kill(pid, round % 2 ? SIGINT : SIGTERM);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        std::vector<std::string> files = FolderNames(m_dir.path());
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++finished;
            EXPECT_EQ(files, (std::vector<std::string>{"long.flv", "long.mkv"}));
            std::filesystem::remove(out);
            continue;
        }
        // Stopped by its own handler (a failure exit), or by the signal
        // itself while the program was still starting.
        ++(WIFEXITED(status) && WEXITSTATUS(status) == 1 ? stopped : killed);
        EXPECT_EQ(files, (std::vector<std::string>{"long.flv"})) << round;
    }
    // Some signals came in the middle of the copy, where the handler ran.
    EXPECT_GT(stopped, 0) << killed << " killed, " << finished << " finished";
}

} // namespace
