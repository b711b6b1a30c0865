// Headless playback of ffmpeg-made FLV files through a movie's NetStream.
#include "StreamFixture.h"

#include "support/FfmpegFixture.h"

#include <QImage>
#include <QSet>
#include <QUrl>

#include <cstdio>

#include <fstream>

using testsupport::RunFfmpeg;
using testsupport::TempDir;

namespace {

constexpr const char* kStart = "NetStream.Play.Start status";
constexpr const char* kStop = "NetStream.Play.Stop status";
constexpr const char* kSeekNotify = "NetStream.Seek.Notify status";
constexpr const char* kNotFound = "NetStream.Play.StreamNotFound error";

struct Codec
{
    const char* name;
    std::vector<std::string> encode; // ffmpeg arguments after the inputs
    bool audio;
    int width;
    int height;
};

const std::vector<Codec> kCodecs = {
    {"H263_MP3", {"-c:v", "flv", "-c:a", "libmp3lame", "-ar", "44100"}, true, 320, 240},
    {"H264_AAC", {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"}, true, 352, 288},
    {"ScreenVideo", {"-c:v", "flashsv", "-an"}, false, 160, 120},
};

std::string MakeFlv(const TempDir& dir, const Codec& codec, double seconds = 2)
{
    const std::string file = dir.File(std::string(codec.name) + ".flv");
    const std::string d = std::to_string(seconds);
    std::vector<std::string> args = {"-f", "lavfi", "-i",
                                     "testsrc=d=" + d + ":r=25:s=" + std::to_string(codec.width) +
                                         "x" + std::to_string(codec.height)};
    if (codec.audio)
        args.insert(args.end(), {"-f", "lavfi", "-i", "sine=d=" + d});
    args.insert(args.end(), codec.encode.begin(), codec.encode.end());
    args.push_back(file);
    const auto result = RunFfmpeg(args);
    EXPECT_TRUE(result.ok()) << result.err;
    return file;
}

class PlaybackTest : public runtimetest::StreamFixture, public testing::WithParamInterface<Codec>
{
};

TEST_P(PlaybackTest, PlaysSeeksPausesAndStops)
{
    TempDir dir;
    const std::string file = MakeFlv(dir, GetParam());
    const Codec& codec = GetParam();
    const std::string size = std::to_string(codec.width) + "x" + std::to_string(codec.height);

    EXPECT_EQ(Call("size").members.at(0).second.number, 0);
    Call("play", Text(file));
    ASSERT_TRUE(WaitForCommand("status", kStart, 5000));
    ASSERT_TRUE(WaitForCommand("onDimension", size, 5000));
    // The muxer's onMetaData, in file order.
    EXPECT_EQ(ArgsOf("metaData").rfind("duration,width,height,", 0), 0u) << ArgsOf("metaData");
    EXPECT_EQ(Call("meta", Text("width")).number, codec.width);
    const flash::Value decoded = Call("size");
    EXPECT_EQ(decoded.members.at(0).second.number, codec.width);
    EXPECT_EQ(decoded.members.at(1).second.number, codec.height);
    const auto fileSize = static_cast<double>(testsupport::ReadFileBytes(file).size());
    const flash::Value bytes = Call("bytes");
    EXPECT_EQ(bytes.members.at(0).second.number, fileSize);
    EXPECT_EQ(bytes.members.at(1).second.number, fileSize);
    EXPECT_NEAR(Call("duration").number, 2.0, 0.2);

    // Time advances while playing and stands still while paused.
    const double before = Time();
    ASSERT_TRUE(WaitFor([&] { return Time() > before + 0.2; }, 3000));
    Call("pause");
    Settle(200);
    const double paused = Time();
    Settle(300);
    EXPECT_EQ(Time(), paused);

    Call("seek", Number(1.2));
    ASSERT_TRUE(WaitForCommand("status", kSeekNotify, 3000));
    EXPECT_NEAR(Time(), 1.2, 0.15);
    Call("resume");
    ASSERT_TRUE(WaitForCommand("status", kStop, 5000));
    EXPECT_NEAR(Time(), 2.0, 0.2);

    // The picture is the test pattern, not an empty stage.
    const QImage shot = m_control->widget()->grab().toImage();
    QSet<QRgb> colours;
    for (int x = 0; x < shot.width(); x += 4)
        colours.insert(shot.pixel(x, shot.height() / 3));
    EXPECT_GT(colours.size(), 5);
}

INSTANTIATE_TEST_SUITE_P(Codecs, PlaybackTest, testing::ValuesIn(kCodecs),
                         [](const auto& info) { return std::string(info.param.name); });

using StreamTest = runtimetest::StreamFixture;

TEST_F(StreamTest, FilesThatCannotPlayGiveNoStart)
{
    TempDir dir;
    const std::string text = dir.File("notes.flv");
    std::ofstream(text) << "not a video at all";
    const std::string mp4 = dir.File("clip.mp4");
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc=d=1", "-c:v", "libx264", mp4}).ok());
    const std::string truncated = dir.File("cut.flv");
    std::ofstream(truncated) << std::string("FLV\x01\x05\0\0\0\x09", 9);
    for (const std::string& path : {dir.File("missing.flv"), text, mp4, truncated,
                                    std::string("http://127.0.0.1:9/a.flv"), dir.path()}) {
        m_commands.clear();
        Call("play", Text(path));
        EXPECT_TRUE(WaitForCommand("status", kNotFound, 5000)) << path;
        Settle(100);
        EXPECT_FALSE(Has("status", kStart)) << path;
    }
}

TEST_F(StreamTest, PlaysPathsWithAnyCharacters)
{
    TempDir dir;
    const std::string plain = MakeFlv(dir, kCodecs[0], 1);
    const std::string odd = dir.File("-a & b <c> \"q\" 'r' \\ \xc3\xbc %20 #x.flv");
    ASSERT_EQ(std::rename(plain.c_str(), odd.c_str()), 0);
    const QString url = QUrl::fromLocalFile(QString::fromStdString(odd)).toString();
    for (const std::string& path : {odd, url.toStdString()}) {
        m_commands.clear();
        Call("play", Text(path));
        EXPECT_TRUE(WaitForCommand("status", kStart, 5000)) << path;
    }
}

TEST_F(StreamTest, ANewPlayReplacesTheLastAtOnce)
{
    TempDir dir;
    const std::string first = MakeFlv(dir, kCodecs[0], 1);
    const std::string second = MakeFlv(dir, kCodecs[2], 1);
    Call("play", Text(first));
    ASSERT_TRUE(WaitForCommand("status", kStart, 5000));
    for (int i = 0; i < 3; ++i) {
        m_commands.clear();
        Call("play", Text(first));
        Call("play", Text(second));
        ASSERT_TRUE(WaitForCommand("onDimension", "", 5000));
        Settle(200);
        int starts = 0;
        for (const auto& [c, a] : m_commands)
            starts += c == "status" && a == kStart;
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ArgsOf("onDimension"), "160x120");
        EXPECT_EQ(Call("meta", Text("width")).number, 160);
    }
}

TEST_F(StreamTest, HiddenVideoStillPlaysToTheEnd)
{
    TempDir dir;
    const std::string file = MakeFlv(dir, kCodecs[0], 1);
    Call("hide", "<true/>");
    Call("play", Text(file));
    ASSERT_TRUE(WaitForCommand("status", kStart, 5000));
    EXPECT_TRUE(WaitForCommand("status", kStop, 5000));
}

TEST_F(StreamTest, MetadataKeepsObjectsAndArrays)
{
    TempDir dir;
    const std::string plain = MakeFlv(dir, kCodecs[0], 1);
    const std::string file = dir.File("indexed.flv");
    // flvmeta adds a keyframes object holding two arrays.
    ASSERT_EQ(testsupport::RunProcess({"flvmeta", "-U", plain, file}).exitCode, 0);
    Call("play", Text(file));
    ASSERT_TRUE(WaitForCommand("metaData", "", 5000));
    const flash::Value keyframes = Call("meta", Text("keyframes"));
    ASSERT_EQ(keyframes.type, flash::Value::Type::Object);
    ASSERT_EQ(keyframes.members.size(), 2u);
    EXPECT_EQ(keyframes.members[0].first, "times");
    EXPECT_EQ(keyframes.members[1].first, "filepositions");
    EXPECT_EQ(keyframes.members[0].second.type, flash::Value::Type::Array);
    EXPECT_FALSE(keyframes.members[0].second.members.empty());

    // The movie enumerates the properties in the order flvmeta's dump lists
    // the top-level entries (two blanks of indent).
    const auto dump = testsupport::RunProcess({"flvmeta", "-D", file});
    std::string names;
    const std::string marker = "\n  <entry name=\"";
    for (auto at = dump.out.find(marker); at != std::string::npos;
         at = dump.out.find(marker, at + 1)) {
        const auto begin = at + marker.size();
        names +=
            (names.empty() ? "" : ",") + dump.out.substr(begin, dump.out.find('"', begin) - begin);
    }
    EXPECT_EQ(ArgsOf("metaData"), names);
    EXPECT_EQ(Call("meta", Text("hasVideo")).type, flash::Value::Type::Boolean);
}

// A file that carries its own key-frame index seeks as exactly as one
// without: back to the start after the end, and to a time in the middle.
TEST_F(StreamTest, SeeksLandWhereAskedWithOrWithoutAKeyFrameIndex)
{
    TempDir dir;
    const std::string plain = MakeFlv(dir, kCodecs[0], 3);
    const std::string indexed = dir.File("indexed.flv");
    ASSERT_TRUE(
        RunFfmpeg({"-i", plain, "-c", "copy", "-flvflags", "add_keyframe_index", indexed}).ok());
    for (const std::string& file : {plain, indexed}) {
        m_commands.clear();
        Call("play", Text(file));
        ASSERT_TRUE(WaitForCommand("status", kStop, 8000)) << file;
        for (double target : {0.0, 1.2, 2.0, 0.0}) {
            m_commands.clear();
            Call("pause");
            Call("seek", Number(target));
            ASSERT_TRUE(WaitForCommand("status", kSeekNotify, 3000)) << file << " " << target;
            // Paused, the time settles where the seek landed.
            Settle(300);
            EXPECT_NEAR(Time(), target, 0.1) << file;
        }
    }
}

// The first onMetaData of a file holding 850 000 numeric entries: the
// engine's own metadata reader would take hours over it (its time grows with
// the square of the entries), so the file plays through a view without that
// tag, to its end, and the movie still gets the tag's values.
TEST_F(StreamTest, AFileWhoseMetadataWouldStallTheEnginePlays)
{
    TempDir dir;
    const std::string plain = MakeFlv(dir, kCodecs[0], 1);
    std::ifstream in(plain, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(original.size(), 13u);
    std::string body = std::string("\x02\x00\x0aonMetaData\x08", 14) + std::string(4, '\0');
    const int entries = 850000;
    body.reserve(body.size() + entries * 17);
    for (int k = 0; k < entries; ++k) {
        const std::string name = "k" + std::to_string(k);
        body += static_cast<char>(name.size() >> 8);
        body += static_cast<char>(name.size() & 0xFF);
        body += name;
        body += std::string("\x00\x40\x59\x00\x00\x00\x00\x00\x00", 9); // 100.0
    }
    body += std::string("\x00\x00\x09", 3);
    auto u24 = [](std::size_t v) {
        return std::string{static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    const std::string tag = "\x12" + u24(body.size()) + std::string(7, '\0') + body;
    const std::size_t tagSize = tag.size();
    const std::string previous = {static_cast<char>(tagSize >> 24),
                                  static_cast<char>(tagSize >> 16), static_cast<char>(tagSize >> 8),
                                  static_cast<char>(tagSize)};
    const std::string file = dir.File("stalling.flv");
    std::ofstream(file, std::ios::binary)
        << original.substr(0, 13) << tag << previous << original.substr(13);
    Call("play", Text(file));
    ASSERT_TRUE(WaitForCommand("status", kStart, 10000));
    EXPECT_TRUE(WaitForCommand("status", kStop, 10000));
    EXPECT_EQ(Call("meta", Text("k0")).number, 100);
}

TEST_F(StreamTest, VolumeIsClampedToItsRange)
{
    const std::vector<std::pair<double, double>> cases = {
        {50, 50}, {150, 100}, {-3, 0}, {68.5, 68.5}};
    for (const auto& [set, expected] : cases)
        EXPECT_EQ(Call("volume", Number(set)).number, expected) << set;
}

} // namespace
