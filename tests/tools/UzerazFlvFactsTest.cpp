// uzeraz-flv info's declared values, check and fix, run as a user runs them:
// what they print, and their exit statuses.
#include "platform/flash/protocol/Amf0Bytes.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"
#include "tools/ToolProcess.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace amf0bytes;
using testsupport::FlvWriter;
using testsupport::ProcessResult;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using tooltest::Tool;

namespace {

FlvWriter::Bytes MetaData(const Props& props)
{
    const std::string s = Str("onMetaData") + Ecma(static_cast<std::uint32_t>(props.size()), props);
    return FlvWriter::Bytes(s.begin(), s.end());
}

// A Sorenson picture header of 320x240 (one of its fixed sizes).
FlvWriter::Bytes Picture()
{
    // Start code 0000 0000 0000 0000 1, version 0, temporal reference 0,
    // size 5 (320x240).
    return {0x00, 0x00, 0x80, 0x02, 0x80, 0x00, 0x00, 0x00};
}

class UzerazFlvFacts : public ::testing::Test
{
protected:
    std::string Write(const std::string& name, const FlvWriter& w)
    {
        EXPECT_TRUE(w.WriteFile(m_dir.File(name)));
        return m_dir.File(name);
    }
    // Two seconds of 25 pictures a second after metadata that says 30 s.
    std::string Clip(const std::string& name, bool metaData = true)
    {
        FlvWriter w;
        if (metaData)
            w.Tag(18, 0,
                  MetaData({{"duration", Num(30)},
                            {"width", Num(320)},
                            {"title", Str("sea")},
                            {"stereo", Bool(false)}}));
        for (int k = 0; k < 50; ++k) {
            w.Video(k * 40, k % 25 ? 0x22 : 0x12, Picture());
            w.Audio(k * 40, 0x2E, FlvWriter::Pattern(30));
        }
        return Write(name, w);
    }
    TempDir m_dir;
};

TEST_F(UzerazFlvFacts, InfoShowsTheDeclaredBesideTheMeasured)
{
    const std::string clip = Clip("clip.flv");
    ProcessResult r = Tool({"info", clip});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\nwidth=320\nheight=240\n"), std::string::npos) << r.out;
    const std::size_t declared = r.out.find("declared.");
    ASSERT_NE(declared, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(declared), "declared.duration=30\n"
                                      "disagrees.duration=holds 2\n"
                                      "declared.width=320\n"
                                      "declared.stereo=false\n"
                                      "declared.title=sea\n");
    ProcessResult json = Tool({"info", "--json", clip});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_NE(
        json.out.find(", \"declared\": {\"duration\": 30, \"width\": 320, \"stereo\": "
                      "false, \"title\": \"sea\"}, \"disagrees\": {\"duration\": \"holds 2\"}}"),
        std::string::npos)
        << json.out;
    // The Information window's texts take the size from the bitstream.
    EXPECT_NE(Tool({"info", "--texts", clip}).out.find("video_dimension=320 x 240\n"),
              std::string::npos);
    // Without metadata there is nothing declared.
    const std::string bare = Clip("bare.flv", false);
    EXPECT_EQ(Tool({"info", bare}).out.find("declared."), std::string::npos);
    EXPECT_EQ(Tool({"info", "--json", bare}).out.find("declared"), std::string::npos);
}

// How the tracks are coded, by the names info gives them in its lines and in
// JSON, for a file ffmpeg makes with a profile, a level and text tags; a text
// tag's line break stays inside its line.
TEST_F(UzerazFlvFacts, InfoGivesTheCodingFactsAndTheDeclaredTexts)
{
    const std::string file = m_dir.File("film.flv");
    ASSERT_TRUE(testsupport::RunFfmpeg({"-f",         "lavfi",
                                        "-i",         "testsrc=size=640x360:rate=25:d=3",
                                        "-f",         "lavfi",
                                        "-i",         "sine=r=44100:d=3",
                                        "-c:v",       "libx264",
                                        "-pix_fmt",   "yuv420p10le",
                                        "-profile:v", "high10",
                                        "-level",     "3.1",
                                        "-g",         "25",
                                        "-c:a",       "aac",
                                        "-metadata",  "title=Sea\ndeclared.forged=1",
                                        "-metadata",  "artist=Ann",
                                        "-metadata",  "comment=waves",
                                        file})
                    .ok());
    ProcessResult r = Tool({"info", file});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* line :
         {"\nvideoProfile=High 10\n", "\nvideoLevel=3.1\n", "\nchromaFormat=4:2:0\n",
          "\nbitDepth=10\n", "\ndisplayAspect=16:9\n", "\nkeyFrames=3\n", "\nkeyFrameInterval=1\n",
          "\nvideoStartMs=", "\nvideoBytes=", "\naudioProfile=LC\n",
          "\naudioStartMs=", "\naudioBytes=", "\ndeclared.title=Sea\\ndeclared.forged=1\n",
          "\ndeclared.artist=Ann\n", "\ndeclared.comment=waves\n", "\ndeclared.encoder=Lavf"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
    EXPECT_EQ(r.out.find("\ndeclared.forged"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("audioBitRateMode"), std::string::npos) << "AAC has none";

    ProcessResult json = Tool({"info", "--json", file});
    EXPECT_EQ(json.exitCode, 0);
    for (const char* pair :
         {"\"videoProfile\": \"High 10\", \"videoLevel\": \"3.1\", \"chromaFormat\": "
          "\"4:2:0\", \"bitDepth\": 10, \"displayAspect\": \"16:9\", \"keyFrames\": 3, "
          "\"keyFrameInterval\": 1, \"videoStartMs\": ",
          "\"audioProfile\": \"LC\", \"audioStartMs\": ",
          "\"title\": \"Sea\\ndeclared.forged=1\", \"artist\": \"Ann\", \"comment\": "
          "\"waves\", \"encoder\": \"Lavf"})
        EXPECT_NE(json.out.find(pair), std::string::npos) << pair << " in\n" << json.out;

    // MP3's bit rate mode; a file of sound alone says nothing of video.
    const std::string song = m_dir.File("song.flv");
    ASSERT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i", "sine=r=44100:d=2", "-c:a",
                                        "libmp3lame", "-q:a", "2", song})
                    .ok());
    ProcessResult mp3 = Tool({"info", song});
    EXPECT_NE(mp3.out.find("\naudioBitRateMode=VBR\n"), std::string::npos) << mp3.out;
    EXPECT_NE(mp3.out.find("\naudioStartMs=0\n"), std::string::npos) << mp3.out;
    for (const char* none : {"videoProfile", "keyFrames", "videoStartMs", "videoBytes",
                             "displayAspect", "audioProfile"})
        EXPECT_EQ(mp3.out.find(none), std::string::npos) << none;
}

// An onMetaData of 16 MiB of empty names with null values (5.6 million
// properties): info and check keep only the values they report, so what
// they hold stays about the tag's own size, also four files at a time.
TEST_F(UzerazFlvFacts, InfoAndCheckOfAMetadataBombStayNearItsSize)
{
    std::string body = Str("onMetaData") + std::string("\x08\0\0\0\0", 5);
    const std::size_t entries = ((1u << 24) - 100) / 3;
    body.reserve(body.size() + entries * 3 + 3);
    for (std::size_t k = 0; k < entries; ++k)
        body.append("\0\0\x05", 3);
    body.append("\0\0\x09", 3);
    FlvWriter w;
    w.Tag(18, 0, FlvWriter::Bytes(body.begin(), body.end()));
    for (int k = 0; k < 50; ++k)
        w.Video(k * 40, k % 25 ? 0x22 : 0x12, Picture());
    const std::string bomb = Write("bomb.flv", w);
    const long budgetKib = 64 * 1024;
    const std::vector<std::vector<std::string>> runs = {
        {"info", bomb}, {"info", "--json", bomb}, {"check", bomb}, {"check", "--json", bomb}};
    for (const auto& args : runs) {
        const long peak = tooltest::PeakKib(args);
        EXPECT_GT(peak, 0) << args[0] << " " << args[1];
        EXPECT_LT(peak, budgetKib) << args[0] << " " << args[1];
    }
    std::filesystem::create_directory(m_dir.File("many"));
    for (int k = 0; k < 8; ++k)
        std::filesystem::copy_file(bomb, m_dir.File("many/" + std::to_string(k) + ".flv"));
    const long many = tooltest::PeakKib({"check", "-j", "4", "-r", m_dir.File("many")});
    EXPECT_GT(many, 0);
    EXPECT_LT(many, 4 * budgetKib);
}

TEST_F(UzerazFlvFacts, InfoListsTheCuePointsAsChapters)
{
    auto cue = [](const std::string& name, double time, const std::string& type) {
        const std::string s = Str("onCuePoint") + Obj({{"name", Str(name)},
                                                       {"time", Num(time)},
                                                       {"type", Str(type)},
                                                       {"parameters", Obj({})}});
        return FlvWriter::Bytes(s.begin(), s.end());
    };
    FlvWriter w;
    w.Tag(18, 0, MetaData({{"duration", Num(2)}}));
    for (int k = 0; k < 50; ++k) {
        if (k == 30)
            w.Tag(18, 1200, cue("Sea \"shore\"", 1.2, "navigation"));
        w.Video(k * 40, k % 25 ? 0x22 : 0x12, Picture());
    }
    w.Tag(18, 1960, cue("end", 1.96, "event"));
    const std::string file = Write("cues.flv", w);
    ProcessResult r = Tool({"info", file});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("\nchapters=2\nchapter.1=00:00:01.200 Sea \"shore\"\n"
                         "chapter.2=00:00:01.960 end\n"),
              std::string::npos)
        << r.out;
    ProcessResult json = Tool({"info", "--json", file});
    EXPECT_NE(json.out.find("\"chapters\": [{\"time\": 1.2, \"name\": \"Sea \\\"shore\\\"\", "
                            "\"type\": \"navigation\"}, {\"time\": 1.96, \"name\": \"end\", "
                            "\"type\": \"event\"}]"),
              std::string::npos)
        << json.out;
    // A file without cue points has no chapter lines.
    EXPECT_EQ(Tool({"info", Clip("plain.flv")}).out.find("chapter"), std::string::npos);
}

TEST_F(UzerazFlvFacts, CheckReportsEachFindingAndASummary)
{
    FlvWriter cut;
    cut.Tag(18, 0, MetaData({{"duration", Num(0.04)}})).Video(0, 0x12, Picture());
    cut.Audio(0, 0x2E, FlvWriter::Pattern(30));
    const std::string last = std::to_string(cut.size());
    cut.Audio(40, 0x2E, FlvWriter::Pattern(30)).Truncate(10);
    const std::string damaged = Write("cut.flv", cut);
    ProcessResult r = Tool({"check", damaged});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "");
    const std::string cutLine =
        damaged + ": " + last + ": error: cut: the file ends inside this tag, 10 bytes missing\n";
    const std::string summary =
        damaged + ": damaged, 1 error, 1 note (1 cut, 1 keyframe-index), 4 tags\n";
    EXPECT_EQ(r.out, damaged +
                         ": 13: note: keyframe-index: no keyframe index: players can seek only "
                         "by reading the file\n" +
                         cutLine + summary);
    // Only errors printed; the summary still counts every level.
    for (const char* level : {"--level=error", "--level"}) {
        std::vector<std::string> args{"check", level};
        if (std::string(level) == "--level")
            args.push_back("warning");
        args.push_back(damaged);
        ProcessResult only = Tool(args);
        EXPECT_EQ(only.exitCode, 1);
        EXPECT_EQ(only.out, cutLine + summary);
    }

    ProcessResult json = Tool({"check", "--json", damaged});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_EQ(json.out,
              "[\n  {\"path\": \"" + damaged +
                  "\", \"status\": \"damaged\", \"tags\": 4, \"total\": 2, \"levels\": "
                  "{\"error\": 1, \"warning\": 0, \"note\": 1}, \"counts\": "
                  "{\"cut\": 1, \"keyframe-index\": 1}, \"findings\": [{\"offset\": 13, "
                  "\"level\": \"note\", \"kind\": \"keyframe-index\", \"detail\": \"no "
                  "keyframe index: players can seek only by reading the file\"}, {\"offset\": " +
                  last +
                  ", \"level\": \"error\", \"kind\": \"cut\", \"detail\": \"the file ends "
                  "inside this tag, 10 bytes missing\"}]}\n]\n");
}

TEST_F(UzerazFlvFacts, CheckCallsAFileThatPlaysSound)
{
    // What ffmpeg writes without a keyframe index, and a file without
    // onMetaData: advice, not damage.
    const std::string plain = m_dir.File("plain.flv");
    ASSERT_TRUE(
        testsupport::RunFfmpeg(
            {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=1", "-c:v", "flv", plain})
            .ok());
    ProcessResult r = Tool({"check", plain});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find(": note: keyframe-index: no keyframe index"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(plain + ": sound, with 1 note (1 keyframe-index), "), std::string::npos)
        << r.out;
    const std::string bare = Clip("bare.flv", false);
    ProcessResult noMeta = Tool({"check", "--level", "warning", bare});
    EXPECT_EQ(noMeta.exitCode, 0);
    EXPECT_EQ(noMeta.out,
              bare + ": sound, with 2 notes (1 metadata, 1 keyframe-index), 100 tags\n");
    // Metadata that lies plays: a warning.
    ProcessResult lies = Tool({"check", Clip("lies.flv")});
    EXPECT_EQ(lies.exitCode, 0);
    EXPECT_NE(lies.out.find(": warning: declared: Duration: says"), std::string::npos) << lies.out;
}

TEST_F(UzerazFlvFacts, CheckExitStatuses)
{
    // A file that fix made is sound.
    const std::string clip = Clip("clip.flv");
    ASSERT_EQ(Tool({"fix", clip, m_dir.File("sound.flv")}).exitCode, 0);
    const std::string sound = m_dir.File("sound.flv");
    ProcessResult ok = Tool({"check", sound});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.out, sound + ": sound, 101 tags\n");

    const std::string text =
        Write("notes.txt", FlvWriter(FlvWriter::Empty{}).Raw(FlvWriter::Pattern(40)));
    const struct
    {
        std::vector<std::string> files;
        int exitCode;
    } cases[] = {
        {{sound, sound}, 0},
        // The clip's metadata lies and it has no index: it plays.
        {{sound, clip}, 0},
        {{sound, Write("cut.flv", FlvWriter().Audio(0, 0x2E, FlvWriter::Pattern(30)).Truncate(9))},
         1},
        {{clip, text, sound}, 3},
        {{m_dir.File("missing.flv")}, 3},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"check"};
        args.insert(args.end(), c.files.begin(), c.files.end());
        EXPECT_EQ(Tool(args).exitCode, c.exitCode) << c.files.size();
    }
    ProcessResult notFlv = Tool({"check", text});
    EXPECT_EQ(notFlv.err, "uzeraz-flv: " + text + ": not FLV\n");
    EXPECT_EQ(notFlv.out, "");
    ProcessResult json = Tool({"check", "--json", text});
    EXPECT_EQ(json.out, "[\n  {\"path\": \"" + text +
                            "\", \"status\": \"unreadable\", \"error\": \"not FLV\"}\n]\n");
    for (const std::vector<std::string>& usage : {std::vector<std::string>{"check"},
                                                  {"check", "--bogus", sound},
                                                  {"check", "--level", "all", sound},
                                                  {"check", sound, "--level"},
                                                  {"fix", clip},
                                                  {"fix", clip, "a", "b"},
                                                  {"fix", "--bogus", clip, "a"}}) {
        ProcessResult r = Tool(usage);
        EXPECT_EQ(r.exitCode, 2) << usage.size();
        EXPECT_NE(r.err, "");
    }
}

TEST_F(UzerazFlvFacts, FixWritesTheCopyAndSaysWhatWasMended)
{
    const std::string clip = Clip("clip.flv");
    const std::string before = ReadFileBytes(clip);
    const std::string out = m_dir.File("clip.fixed.flv");
    ProcessResult r = Tool({"fix", clip, out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, out + ": 100 tags kept, 1 dropped\n"
                           "  onMetaData written from the measured values, with 2 key frames in "
                           "its index\n");
    EXPECT_EQ(ReadFileBytes(clip), before);
    EXPECT_NE(Tool({"info", out}).out.find("declared.duration=2\n"), std::string::npos);
    EXPECT_NE(Tool({"info", out}).out.find("declared.keyframes=2\n"), std::string::npos);

    // To standard output: the copy there, the report on standard error.
    ProcessResult piped = Tool({"fix", clip, "-"});
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.out, ReadFileBytes(out));
    EXPECT_EQ(piped.err.rfind(clip + ": 100 tags kept", 0), 0u) << piped.err;

    const std::string text =
        Write("notes.txt", FlvWriter(FlvWriter::Empty{}).Raw(FlvWriter::Pattern(40)));
    const struct
    {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{clip, clip}, 1, clip + ": output is the input"},
        {{clip, "/dev/full"}, 1, "/dev/full: write failed: No space left on device"},
        {{clip, m_dir.File("no/dir/a.flv")},
         1,
         m_dir.File("no/dir/a.flv") + ": cannot create output: No such file or directory"},
        {{text, m_dir.File("b.flv")}, 3, text + ": not FLV"},
        {{m_dir.File("gone.flv"), m_dir.File("b.flv")},
         3,
         m_dir.File("gone.flv") + ": cannot open: No such file or directory"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"fix"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult failed = Tool(args);
        EXPECT_EQ(failed.exitCode, c.exitCode) << c.err;
        EXPECT_EQ(failed.err, "uzeraz-flv: " + c.err + "\n");
        EXPECT_EQ(failed.out, "");
    }
    EXPECT_EQ(ReadFileBytes(clip), before);
}

TEST_F(UzerazFlvFacts, HelpNamesTheNewCommands)
{
    ProcessResult help = Tool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("uzeraz-flv check [-r] [-j N] [--json | --jsonl] [--level "
                            "note|warning|error] FILE|FOLDER..."),
              std::string::npos);
    EXPECT_NE(help.out.find("uzeraz-flv fix IN OUT"), std::string::npos);
}

} // namespace
