#include "FlvTags.h"
#include "PictureCompare.h"

#include "flv/media/PngFile.h"
#include "flv/media/ThumbnailJob.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <unistd.h>

using flv::media::KeyPicture;
using flv::media::ThumbnailOptions;
using testsupport::RunFfmpeg;
using testsupport::TempDir;

namespace {

// The clips run at 25 fps: the number of a picture from its time and the
// first picture's (which composition offsets move off zero).
int FrameIndex(const std::string& flvPath, std::int64_t ms)
{
    ThumbnailOptions first;
    first.timeMs = 0;
    KeyPicture start;
    EXPECT_TRUE(flv::media::MakeThumbnail(flvPath, first, start).ok());
    return static_cast<int>((ms - start.ms + 20) / 40);
}

// Key frames come every second; the picture time of the one at s seconds
// is later by the composition offset of two B-frames at most.
constexpr int kDelay = 80;

// Six seconds of ffmpeg's moving test picture at 25 fps with a key frame
// every second, and a tone: a tenth of the way in is 0.6 s, so the chosen
// key frame is the one at 1 s.
std::vector<std::string> Clip(const std::string& size = "320x240", int seconds = 6)
{
    return {"-f", "lavfi",
            "-i", "testsrc2=size=" + size + ":rate=25:duration=" + std::to_string(seconds),
            "-f", "lavfi",
            "-i", "sine=frequency=440:sample_rate=44100:duration=" + std::to_string(seconds),
            "-g", "25"};
}

std::string MakeFlv(const TempDir& dir, const std::string& name,
                    const std::vector<std::string>& codec,
                    const std::vector<std::string>& input = Clip())
{
    std::vector<std::string> args = input;
    args.insert(args.end(), codec.begin(), codec.end());
    args.insert(args.end(), {"-c:a", "libmp3lame", dir.File(name)});
    testsupport::FfmpegResult r = RunFfmpeg(args);
    EXPECT_TRUE(r.ok()) << r.err;
    return dir.File(name);
}

struct CodecRow
{
    const char* name;
    std::vector<std::string> codec;
    // HEVC and AV1 travel in enhanced FLV headers, built from ffmpeg's MP4:
    // ffmpeg reads the MP4 for the comparison.
    bool fromMp4;
};

const CodecRow kCodecs[] = {
    {"sorenson", {"-c:v", "flv", "-q:v", "2"}, false},
    {"screen1", {"-c:v", "flashsv"}, false},
    {"screen2", {"-c:v", "flashsv2"}, false},
    {"h264", {"-c:v", "libx264", "-preset", "ultrafast", "-bf", "2"}, false},
    {"hevc",
     {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=none", "-bf", "2"},
     true},
    {"av1", {"-c:v", "libaom-av1", "-cpu-used", "8", "-usage", "realtime"}, true},
};

class ThumbnailOfCodec : public ::testing::TestWithParam<CodecRow>
{
};

TEST_P(ThumbnailOfCodec, IsTheKeyFrameATenthInAsFfmpegDecodesIt)
{
    const CodecRow& c = GetParam();
    TempDir dir;
    std::string flvPath, reference;
    if (c.fromMp4) {
        std::vector<std::string> args = Clip();
        args.insert(args.end(), c.codec.begin(), c.codec.end());
        args.insert(args.end(), {"-c:a", "aac", dir.File("a.mp4")});
        ASSERT_TRUE(RunFfmpeg(args).ok());
        flvPath = dir.File("a.flv");
        ASSERT_TRUE(mediatest::FlvFromMp4(dir.File("a.mp4"), flvPath,
                                          mediatest::VideoHeaderStyle::Enhanced));
        reference = dir.File("a.mp4");
    } else {
        flvPath = reference = MakeFlv(dir, "a.flv", c.codec);
    }
    KeyPicture got;
    flv::JobResult r = flv::media::MakeThumbnail(flvPath, {}, got);
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    EXPECT_GE(got.ms, 1000);
    EXPECT_LE(got.ms, 1000 + kDelay);
    ASSERT_EQ(got.picture.width, 256);
    ASSERT_EQ(got.picture.height, 192);
    EXPECT_EQ(FrameIndex(flvPath, got.ms), 25);
    flv::media::Picture theirs = mediatest::FfmpegFrame(reference, 25, 256, 192);
    ASSERT_FALSE(theirs.empty());
    EXPECT_GE(mediatest::Psnr(theirs, got.picture), 40.0) << c.name;

    // The file written is that picture.
    const std::string png = dir.File("a.png");
    ASSERT_TRUE(flv::media::Thumbnail(flvPath, png, {}).ok());
    EXPECT_EQ(mediatest::Psnr(got.picture, mediatest::ReadPng(png)), 99);
}

INSTANTIATE_TEST_SUITE_P(Codecs, ThumbnailOfCodec, ::testing::ValuesIn(kCodecs),
                         [](const auto& info) { return std::string(info.param.name); });

const std::vector<std::string> kH264{"-c:v", "libx264", "-preset", "ultrafast", "-bf", "2"};

TEST(Thumbnail, PassesAnOpeningThatIsOneColour)
{
    TempDir dir;
    // Three seconds of black, then the test picture: a tenth in is black.
    const std::vector<std::string> input{
        "-f",
        "lavfi",
        "-i",
        "color=c=black:size=320x240:rate=25:duration=3[b];"
        "testsrc2=size=320x240:rate=25:duration=3[t];[b][t]concat=n=2:v=1:a=0",
        "-f",
        "lavfi",
        "-i",
        "sine=duration=6",
        "-g",
        "25"};
    std::string f = MakeFlv(dir, "dark.flv", kH264, input);
    KeyPicture got;
    ASSERT_TRUE(flv::media::MakeThumbnail(f, {}, got).ok());
    EXPECT_EQ(FrameIndex(f, got.ms), 75);
    EXPECT_FALSE(flv::media::NearlyOneColour(got.picture));
}

TEST(Thumbnail, OfAFileAllOneColourIsTheFirstChoice)
{
    TempDir dir;
    const std::vector<std::string> input{
        "-f", "lavfi", "-i", "color=c=black:size=64x48:rate=25:duration=4",
        "-f", "lavfi", "-i", "sine=duration=4",
        "-g", "25"};
    std::string f = MakeFlv(dir, "black.flv", kH264, input);
    KeyPicture got;
    ASSERT_TRUE(flv::media::MakeThumbnail(f, {}, got).ok());
    EXPECT_EQ(FrameIndex(f, got.ms), 25);
    EXPECT_EQ(got.picture.width, 64); // never enlarged
    EXPECT_EQ(got.picture.height, 48);
}

TEST(Thumbnail, AtATimeIsTheNearestKeyFrame)
{
    TempDir dir;
    std::string f = MakeFlv(dir, "a.flv", kH264);
    struct
    {
        std::int64_t at;
        int expected; // frame
    } const rows[] = {{0, 0}, {4300, 100}, {4600, 125}, {99000, 125}};
    for (const auto& row : rows) {
        ThumbnailOptions options;
        options.timeMs = row.at;
        options.size = 100;
        KeyPicture got;
        ASSERT_TRUE(flv::media::MakeThumbnail(f, options, got).ok());
        EXPECT_EQ(FrameIndex(f, got.ms), row.expected) << row.at;
        EXPECT_EQ(got.picture.width, 100);
        EXPECT_EQ(got.picture.height, 75);
    }
}

TEST(Thumbnail, KeepsTheSampleAspect)
{
    TempDir dir;
    // 320x240 stored, shown 16:9 (sample aspect 4:3).
    std::vector<std::string> codec = kH264;
    codec.insert(codec.end(), {"-vf", "setsar=4/3"});
    std::string f = MakeFlv(dir, "wide.flv", codec);
    KeyPicture got;
    ASSERT_TRUE(flv::media::MakeThumbnail(f, {}, got).ok());
    EXPECT_EQ(got.picture.width, 256);
    EXPECT_EQ(got.picture.height, 144);
}

TEST(Thumbnail, OfACutFileComesFromWhatIsThere)
{
    TempDir dir;
    std::string f = MakeFlv(dir, "a.flv", kH264);
    std::string bytes = testsupport::ReadFileBytes(f);
    // Cut at 40 %: the duration the walk sees is shorter, the picture whole.
    std::ofstream(dir.File("cut.flv"), std::ios::binary).write(bytes.data(), bytes.size() * 4 / 10);
    KeyPicture got;
    flv::JobResult r = flv::media::MakeThumbnail(dir.File("cut.flv"), {}, got);
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    EXPECT_LT(got.ms, 3000);
    EXPECT_GE(
        mediatest::Psnr(mediatest::FfmpegFrame(f, FrameIndex(f, got.ms), 256, 192), got.picture),
        40.0);
}

TEST(Thumbnail, OfADamagedFileComesFromAWholeKeyFrame)
{
    TempDir dir;
    std::string f = MakeFlv(dir, "a.flv", kH264);
    // Every key frame's picture is damaged but the one at 5 s: the choice
    // passes those that do not decode.
    std::vector<mediatest::FlvTag> tags = mediatest::ReadFlvTags(f);
    testsupport::FlvWriter w;
    for (mediatest::FlvTag& t : tags) {
        bool keyFrame = t.type == 9 && t.body.size() > 5 && (t.body[0] >> 4) == 1 && t.body[1] == 1;
        if (keyFrame && t.timestamp < 5000)
            std::fill(t.body.begin() + 5, t.body.end(), 0xFF);
    }
    mediatest::AppendTags(w, tags);
    ASSERT_TRUE(w.WriteFile(dir.File("bad.flv")));
    KeyPicture got;
    flv::JobResult r = flv::media::MakeThumbnail(dir.File("bad.flv"), {}, got);
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    EXPECT_EQ(FrameIndex(f, got.ms), 125);
}

TEST(Thumbnail, PassesTrailingScriptTagsToFindTheDuration)
{
    TempDir dir;
    std::string f = MakeFlv(dir, "a.flv", kH264);
    // Cue points at 0 after the last picture, as some editors write them:
    // the duration is still the media's, so the picture is the one at 1 s.
    testsupport::FlvWriter w;
    mediatest::AppendTags(w, mediatest::ReadFlvTags(f));
    w.Script(0, "onCuePoint").Script(0, "onCuePoint");
    ASSERT_TRUE(w.WriteFile(dir.File("cues.flv")));
    KeyPicture got;
    ASSERT_TRUE(flv::media::MakeThumbnail(dir.File("cues.flv"), {}, got).ok());
    EXPECT_EQ(FrameIndex(f, got.ms), 25);
}

TEST(Thumbnail, AfterATwentySecondGap)
{
    TempDir dir;
    // Two seconds, 20 s of nothing, four seconds: 26 s in all, a tenth is
    // 2.6 s, inside the gap: the picture is the first after it.
    std::string a = MakeFlv(dir, "a.flv", kH264, Clip("320x240", 2));
    std::string b = MakeFlv(dir, "b.flv", kH264, Clip("320x240", 4));
    testsupport::FlvWriter w;
    mediatest::AppendTags(w, mediatest::ReadFlvTags(a));
    std::vector<mediatest::FlvTag> later = mediatest::ReadFlvTags(b);
    std::erase_if(later, [](const mediatest::FlvTag& t) { return t.type == 18; });
    mediatest::AppendTags(w, later, 22000);
    ASSERT_TRUE(w.WriteFile(dir.File("gap.flv")));
    KeyPicture got;
    flv::JobResult r = flv::media::MakeThumbnail(dir.File("gap.flv"), {}, got);
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    EXPECT_GE(got.ms, 22000);
    EXPECT_LE(got.ms, 22000 + kDelay);
    EXPECT_GE(mediatest::Psnr(mediatest::FfmpegFrame(b, 0, 256, 192), got.picture), 40.0);
}

TEST(Thumbnail, RefusesWhatHasNoPicture)
{
    TempDir dir;
    std::ofstream(dir.File("text.flv")) << "not a video at all";
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "libmp3lame",
                           dir.File("audio.flv")})
                    .ok());
    struct
    {
        std::string in;
        flv::JobStatus status;
    } const rows[] = {
        {dir.File("text.flv"), flv::JobStatus::NotFlv},
        {dir.File("missing.flv"), flv::JobStatus::CannotOpenInput},
        {dir.File("audio.flv"), flv::JobStatus::NothingToCopy},
    };
    for (const auto& row : rows) {
        flv::JobResult r = flv::media::Thumbnail(row.in, dir.File("out.png"), {});
        EXPECT_EQ(r.status, row.status) << row.in << ": " << flv::ReasonText(r);
        EXPECT_FALSE(flv::ReasonText(r).empty());
    }
    EXPECT_EQ(testsupport::FolderNames(dir.path()),
              (std::vector<std::string>{"audio.flv", "text.flv"}));
    // Nor over the input itself.
    std::string f = MakeFlv(dir, "a.flv", kH264);
    EXPECT_EQ(flv::media::Thumbnail(f, f, {}).status, flv::JobStatus::SameFile);
}

} // namespace

namespace {

TEST(Thumbnail, FillsAnEmptyPlaceMadeForItThroughTheCallersDescriptor)
{
    // Thumbnail services make the output with mkstemp and read it back
    // through the descriptor they kept.
    TempDir dir;
    std::string f = MakeFlv(dir, "a.flv", kH264);
    std::string place = dir.File("tumbler-XXXXXX.png");
    int fd = ::mkstemps(place.data(), 4);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(flv::media::Thumbnail(f, place, {}).ok());
    char signature[8] = {};
    EXPECT_EQ(::pread(fd, signature, 8, 0), 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    ::close(fd);
    // A file with something in it is replaced whole, the safe way.
    std::ofstream(dir.File("old.png")) << "an older picture, longer than nothing";
    fd = ::open(dir.File("old.png").c_str(), O_RDONLY);
    ASSERT_TRUE(flv::media::Thumbnail(f, dir.File("old.png"), {}).ok());
    EXPECT_EQ(::pread(fd, signature, 8, 0), 8);
    EXPECT_EQ(std::string(signature, 8), "an older");
    ::close(fd);
}

} // namespace
