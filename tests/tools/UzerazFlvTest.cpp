#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

using testsupport::FlvWriter;
using testsupport::ProcessResult;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using tooltest::Tool;

namespace {

class UzerazFlv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // MP3 stereo at 22.05 kHz and Sorenson video: 3 frames a second apart,
        // the last lasting to 3 s.
        FlvWriter w;
        w.Script(0)
            .Video(0, 0x12, FlvWriter::Pattern(499))
            .Audio(0, 0x2B, FlvWriter::Pattern(249, 1))
            .Video(1000, 0x22, FlvWriter::Pattern(499))
            .Audio(1000, 0x2B, FlvWriter::Pattern(249, 2))
            .Video(2000, 0x22, FlvWriter::Pattern(499));
        ASSERT_TRUE(w.WriteFile(m_dir.File("clip.flv")));
        m_clip = m_dir.File("clip.flv");
    }
    std::string Write(const std::string& name, const FlvWriter& w)
    {
        EXPECT_TRUE(w.WriteFile(m_dir.File(name)));
        return m_dir.File(name);
    }

    TempDir m_dir;
    std::string m_clip;
};

TEST_F(UzerazFlv, InfoPrintsTheRecordInOrder)
{
    ProcessResult r = Tool({"info", m_clip});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "path=" + m_clip +
                         "\ndurationMs=3000\nfileSize=2124\nvideoHeader=18\n"
                         "videoCodec=Sorenson H.263\nwidth=0\nheight=0\nframeRate100=100\n"
                         "videoBitRate=4000\ntotalFrames=3\naudioHeader=43\naudioCodec=MP3\n"
                         "sampleRate=22050\nchannels=2\naudioBitRate=1333\nkeyFrames=1\n"
                         "keyFrameInterval=2\nvideoStartMs=0\nvideoBytes=1500\naudioStartMs=0\n"
                         "audioBytes=500\n");
}

TEST_F(UzerazFlv, InfoTextsAreTheInformationWindows)
{
    ProcessResult r = Tool({"info", "--texts", m_clip});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "flv_name=" + m_clip +
                         "\nduration=00:03.000\nfilesize=2.1 KB\nvideo_codec=Sorenson H.263\n"
                         "video_dimension=0 x 0\nvideo_framerate=1.00\nvideo_bitrate=4\n"
                         "video_totalframes=3\naudio_codec=MP3\naudio_samplerate=22050\n"
                         "audio_channels=Stereo\naudio_bitrate=1\nMetaInfo=\nvideo_profile=\n"
                         "video_level=\nvideo_chroma=\nvideo_bitdepth=\nvideo_aspect=\n"
                         "video_keyframes=1\nvideo_keyinterval=2.000 s\n"
                         "video_start=00:00.000\nvideo_bytes=1.5 KB\naudio_profile=\n"
                         "audio_ratemode=\naudio_start=00:00.000\naudio_bytes=0.5 KB\n");
}

TEST_F(UzerazFlv, FilesAreSeparatedAndRejectionsReported)
{
    std::string shortFile = Write("short.flv", FlvWriter(FlvWriter::Empty{}).Raw({'F', 'L', 'V'}));
    std::string notFlv = Write("x.txt", FlvWriter(FlvWriter::Empty{}).Raw(FlvWriter::Pattern(40)));
    std::string v2 = Write("v2.flv", FlvWriter(FlvWriter::Empty{}).Header(2));
    std::string missing = m_dir.File("missing.flv");
    ProcessResult r = Tool({"info", m_clip, shortFile, notFlv, v2, missing, m_clip});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "uzeraz-flv: " + shortFile + ": shorter than 10 bytes\n" + "uzeraz-flv: " +
                         notFlv + ": not FLV\n" + "uzeraz-flv: " + v2 + ": version 2\n" +
                         "uzeraz-flv: " + missing + ": cannot open: No such file or directory\n");
    std::string one = Tool({"info", m_clip}).out;
    EXPECT_EQ(r.out, one + "\n" + one);
}

TEST_F(UzerazFlv, JsonIsOneArray)
{
    std::string odd = Write("a \"q\"\\\xff\xc3\xa9.flv", FlvWriter().Audio(0, 0x2F, {1}));
    ProcessResult r = Tool({"info", "--json", odd, m_clip});
    EXPECT_EQ(r.exitCode, 0);
    std::string escaped = m_dir.path() + "/a \\\"q\\\"\\\\\\udcff\xc3\xa9.flv";
    std::string first = "{\"path\": \"" + escaped +
                        "\", \"durationMs\": 0, \"fileSize\": 30, \"videoHeader\": 0, "
                        "\"videoCodec\": \"\", \"width\": 0, \"height\": 0, \"frameRate100\": 0, "
                        "\"videoBitRate\": 0, \"totalFrames\": 0, \"audioHeader\": 47, "
                        "\"audioCodec\": \"MP3\", \"sampleRate\": 44100, \"channels\": 2, "
                        "\"audioBitRate\": 0, \"audioStartMs\": 0, \"audioBytes\": 2}";
    ASSERT_EQ(r.out.rfind("[\n  " + first + ",\n  {\"path\": \"" + m_clip + "\"", 0), 0u) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - 4), "}\n]\n");
    // The byte that is no UTF-8 comes back as it was: the name names the file.
    const ProcessResult back = testsupport::RunProcess(
        {"python3", "-c",
         "import json, os, sys; "
         "print(os.path.exists(os.fsencode(json.load(sys.stdin)[0]['path'])))"},
        r.out);
    EXPECT_EQ(back.out, "True\n") << back.err;

    ProcessResult none = Tool({"info", "--json", m_dir.File("missing")});
    EXPECT_EQ(none.exitCode, 3);
    EXPECT_EQ(none.out, "[]\n");
}

TEST_F(UzerazFlv, UsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"info"},
        {"info", "--json"},
        {"info", "--bogus", "x.flv"},
        {"extract-mp3", "x.flv"},
        {"extract-mp3", "x.flv", "y.mp3", "z"},
    };
    for (const auto& args : cases) {
        ProcessResult r = Tool(args);
        EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
    ProcessResult help = Tool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("uzeraz-flv extract-mp3 FILE OUT"), std::string::npos);
    ProcessResult version = Tool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("uzeraz-flv ") + UZERAZ_VERSION + "\n");
    // A file named like an option is still a file after "--".
    EXPECT_EQ(Tool({"info", "--", "--json"}).err,
              "uzeraz-flv: --json: cannot open: No such file or directory\n");
}

TEST_F(UzerazFlv, ExtractWritesTheMp3Stream)
{
    std::string expected = ReadFileBytes(m_clip).substr(0, 0);
    FlvWriter::Bytes a = FlvWriter::Pattern(249, 1), b = FlvWriter::Pattern(249, 2);
    expected.assign(a.begin(), a.end());
    expected.append(b.begin(), b.end());

    ProcessResult r = Tool({"extract-mp3", m_clip, m_dir.File("out.mp3")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(ReadFileBytes(m_dir.File("out.mp3")), expected);

    ProcessResult toStdout = Tool({"extract-mp3", m_clip, "-"});
    EXPECT_EQ(toStdout.exitCode, 0);
    EXPECT_EQ(toStdout.out, expected);

    // The 8 kHz MP3 format is MP3 too.
    std::string mp38k = Write("8k.flv", FlvWriter().Audio(0, 0xE2, {7, 8}));
    EXPECT_EQ(Tool({"extract-mp3", mp38k, "-"}).out, "\x07\x08");
}

TEST_F(UzerazFlv, ExtractOfAudioThatChangesFormatStopsAtTheChangeAndSaysSo)
{
    FlvWriter::Bytes a = FlvWriter::Pattern(249, 1), b = FlvWriter::Pattern(249, 2);
    std::string mixed = Write("mixed.flv", FlvWriter().Audio(0, 0x2B, a).Audio(26, 0x1B, b));
    ProcessResult r = Tool({"extract-mp3", mixed, m_dir.File("mixed.mp3")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadFileBytes(m_dir.File("mixed.mp3")), std::string(a.begin(), a.end()));
    EXPECT_EQ(r.err, "uzeraz-flv: " + mixed +
                         ": audio changes from MP3 to ADPCM, 22050 Hz, stereo at 0.026 s: 1 audio "
                         "tag up to 0.026 s left out\n");
}

// "| head": the tool ends at the closed pipe without a word, as cat does.
TEST_F(UzerazFlv, AClosedPipeEndsTheToolQuietly)
{
    FlvWriter w;
    for (std::uint32_t k = 0; k < 2000; ++k)
        w.Audio(k * 26, 0x2F, FlvWriter::Pattern(4000, static_cast<std::uint8_t>(k)));
    const std::string big = Write("big.flv", w);
    const std::string err = m_dir.File("err");
    ProcessResult r = testsupport::RunProcess(
        {"bash", "-c",
         "\"$0\" extract-mp3 \"$1\" - 2>\"$2\" | head -c 1 >/dev/null; echo ${PIPESTATUS[0]}",
         UZERAZ_FLV_TOOL, big, err});
    EXPECT_EQ(r.out, "141\n"); // ended by SIGPIPE
    EXPECT_EQ(ReadFileBytes(err), "");
}

TEST_F(UzerazFlv, ControlCharactersInNamesAreEscaped)
{
    std::string bad = Write("a\nb\x01\\.flv", FlvWriter(FlvWriter::Empty{}).Raw({'N', 'O'}));
    ProcessResult r = Tool({"info", bad});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err,
              "uzeraz-flv: " + m_dir.path() + "/a\\nb\\x01\\\\.flv: shorter than 10 bytes\n");
    std::string tabbed = Write("c\td.flv", FlvWriter().Audio(0, 0x2F, {1}));
    ProcessResult info = Tool({"info", tabbed});
    EXPECT_EQ(info.out.rfind("path=" + m_dir.path() + "/c\\td.flv\n", 0), 0u) << info.out;
    ProcessResult check = Tool({"check", bad});
    EXPECT_EQ(check.err.find('\x01'), std::string::npos) << check.err;
    EXPECT_EQ(testsupport::Lines(check.err).size(), 1u) << check.err;
}

TEST_F(UzerazFlv, ExtractErrors)
{
    std::string aac = Write("aac.flv", FlvWriter().Audio(0, 0xAF, {0, 0x12, 0x10}));
    std::string silent = Write("video.flv", FlvWriter().Video(0, 0x12, {1}));
    std::string notFlv = Write("x.txt", FlvWriter(FlvWriter::Empty{}).Raw(FlvWriter::Pattern(40)));
    std::string before = ReadFileBytes(m_clip);
    const struct
    {
        std::vector<std::string> args;
        std::string err;
        int exitCode;
    } cases[] = {
        {{notFlv, "-"}, notFlv + ": not FLV", 3},
        {{silent, "-"}, silent + ": no audio", 1},
        {{aac, "-"}, aac + ": audio is AAC, not MP3", 1},
        {{m_clip, m_clip}, m_clip + ": output is the input", 1},
        {{m_clip, "/dev/full"}, "/dev/full: write failed: No space left on device", 1},
        {{m_clip, m_dir.File("no/dir/a.mp3")},
         m_dir.File("no/dir/a.mp3") + ": cannot create output: No such file or directory",
         1},
        {{m_dir.File("gone.flv"), "-"},
         m_dir.File("gone.flv") + ": cannot open: No such file or directory",
         3},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"extract-mp3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult r = Tool(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.err;
        EXPECT_EQ(r.err, "uzeraz-flv: " + c.err + "\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(ReadFileBytes(m_clip), before);
}

} // namespace
