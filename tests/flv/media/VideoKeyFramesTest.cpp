// The key frames of a file listed by another walk (the damage report's, as
// the player's walk at open runs it) are the ones our own walk of the video
// finds: the same payloads, times and decoder set-up, for every codec.
#include "FlvTags.h"

#include "flv/check/CheckReport.h"
#include "flv/io/FlvFileReader.h"
#include "flv/jobs/FlvJobOutput.h"
#include "flv/media/VideoKeyFrames.h"
#include "support/FfmpegFixture.h"

#include <gtest/gtest.h>

using flv::media::KeyFrameTag;
using flv::media::VideoKeyFrames;
using testsupport::RunFfmpeg;
using testsupport::TempDir;

namespace {

std::vector<KeyFrameTag> ListedByTheCheck(const std::string& path)
{
    std::vector<KeyFrameTag> tags;
    const flv::CheckReport report =
        flv::CheckFile(path, false, {}, [&tags](const flv::CheckedTag& tag) {
            EXPECT_TRUE(tag.keyFrame);
            tags.push_back({tag.offset, tag.header.timestamp});
        });
    EXPECT_FALSE(report.damaged());
    return tags;
}

struct CodecRow
{
    const char* name;
    std::vector<std::string> codec;
    bool fromMp4; // HEVC in enhanced headers, put together from ffmpeg's MP4
};

const CodecRow kCodecs[] = {
    {"sorenson", {"-c:v", "flv"}, false},
    {"screen2", {"-c:v", "flashsv2"}, false},
    {"h264", {"-c:v", "libx264", "-preset", "ultrafast", "-bf", "2"}, false},
    {"hevc",
     {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=none", "-bf", "2"},
     true},
};

class ListedKeyFrames : public ::testing::TestWithParam<CodecRow>
{
};

TEST_P(ListedKeyFrames, AreTheOnesTheVideoWalkFinds)
{
    const CodecRow& c = GetParam();
    TempDir dir;
    std::vector<std::string> args = {
        "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=4",
        "-f", "lavfi", "-i", "sine=duration=4",
        "-g", "25"};
    args.insert(args.end(), c.codec.begin(), c.codec.end());
    const std::string flvPath = dir.File("a.flv");
    if (c.fromMp4) {
        args.insert(args.end(), {"-c:a", "aac", dir.File("a.mp4")});
        ASSERT_TRUE(RunFfmpeg(args).ok());
        ASSERT_TRUE(mediatest::FlvFromMp4(dir.File("a.mp4"), flvPath,
                                          mediatest::VideoHeaderStyle::Enhanced));
    } else {
        args.insert(args.end(), {"-c:a", "libmp3lame", flvPath});
        ASSERT_TRUE(RunFfmpeg(args).ok());
    }
    flv::FlvFileReader file;
    ASSERT_TRUE(flv::OpenJobInput(flvPath, file).ok());
    VideoKeyFrames walked, listed;
    ASSERT_TRUE(flv::media::FindVideoKeyFrames(file, walked, {}).ok());
    ASSERT_GE(walked.frames.size(), 4u);
    const flv::JobResult r =
        flv::media::KeyFramesFromTags(file, ListedByTheCheck(flvPath), listed, {});
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    EXPECT_TRUE(listed.codec == walked.codec);
    EXPECT_EQ(listed.config, walked.config);
    ASSERT_EQ(listed.frames.size(), walked.frames.size());
    for (std::size_t i = 0; i < walked.frames.size(); ++i) {
        EXPECT_EQ(listed.frames[i].offset, walked.frames[i].offset) << i;
        EXPECT_EQ(listed.frames[i].size, walked.frames[i].size) << i;
        EXPECT_EQ(listed.frames[i].pts(), walked.frames[i].pts()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, ListedKeyFrames, ::testing::ValuesIn(kCodecs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListedKeyFrames, PassWhatIsNoKeyFrameAndRefuseAFileWithoutPictures)
{
    TempDir dir;
    const std::string clip = dir.File("a.flv");
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=3", "-g",
                           "25", "-c:v", "flv", clip})
                    .ok());
    std::vector<KeyFrameTag> tags = ListedByTheCheck(clip);
    ASSERT_EQ(tags.size(), 3u);
    // A place that is no video tag's, and one past the end, are passed.
    tags.insert(tags.begin() + 1, {tags[0].offset + 1, 500});
    tags.push_back({std::uint64_t{1} << 40, 9000});
    flv::FlvFileReader file;
    ASSERT_TRUE(flv::OpenJobInput(clip, file).ok());
    VideoKeyFrames keys;
    ASSERT_TRUE(flv::media::KeyFramesFromTags(file, tags, keys, {}).ok());
    ASSERT_EQ(keys.frames.size(), 3u);
    EXPECT_EQ(keys.frames[2].pts(), 2000);

    const std::string audio = dir.File("audio.flv");
    ASSERT_TRUE(
        RunFfmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "libmp3lame", audio}).ok());
    flv::FlvFileReader sound;
    ASSERT_TRUE(flv::OpenJobInput(audio, sound).ok());
    EXPECT_EQ(flv::media::KeyFramesFromTags(sound, {}, keys, {}).status,
              flv::JobStatus::NothingToCopy);
}

} // namespace
