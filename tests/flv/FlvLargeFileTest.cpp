// Files of 2 GiB and more: a sparse file of 140 video tags of the largest
// DataSize, so only the tag headers take disk space.
#include "flv/facts/FlvInfo.h"
#include "flv/jobs/AudioExtraction.h"
#include "support/FfmpegFixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

void PutTagHeader(int fd, std::uint64_t at, std::uint8_t type, std::uint32_t size, std::uint32_t ts)
{
    std::uint8_t h[11] = {type,
                          std::uint8_t(size >> 16),
                          std::uint8_t(size >> 8),
                          std::uint8_t(size),
                          std::uint8_t(ts >> 16),
                          std::uint8_t(ts >> 8),
                          std::uint8_t(ts),
                          std::uint8_t(ts >> 24),
                          0,
                          0,
                          0};
    ASSERT_EQ(pwrite(fd, h, sizeof h, static_cast<off_t>(at)), 11);
}

TEST(FlvLargeFile, SizesAndTotalsBeyondTwoGibibytes)
{
    testsupport::TempDir dir;
    std::string path = dir.File("large.flv");
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::uint8_t header[13] = {'F', 'L', 'V', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0};
    ASSERT_EQ(pwrite(fd, header, sizeof header, 0), 13);
    const std::uint32_t kMax = 0xFFFFFF;
    std::uint64_t at = 13;
    for (int k = 0; k < 140; ++k) {
        PutTagHeader(fd, at, 9, kMax, k * 1000);
        if (k == 0) {
            std::uint8_t codec = 0x12;
            ASSERT_EQ(pwrite(fd, &codec, 1, static_cast<off_t>(at + 11)), 1);
        }
        at += 11 + kMax + 4;
    }
    PutTagHeader(fd, at, 8, 2, 140000);
    const std::uint8_t audio[2] = {0x2F, 0xAB};
    ASSERT_EQ(pwrite(fd, audio, 2, static_cast<off_t>(at + 11)), 2);
    at += 11 + 2 + 4;
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(at)), 0);
    close(fd);
    ASSERT_GT(at, std::uint64_t{1} << 31);

    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(path), 1);
    EXPECT_EQ(info.fileSize, static_cast<std::int64_t>(at));
    EXPECT_EQ(info.durationMs, 140000);
    EXPECT_EQ(info.totalFrames, 140);
    EXPECT_EQ(info.frameRate100, 100);
    EXPECT_EQ(info.videoBitRate, 134217720);
    EXPECT_EQ(info.videoCodec, "Sorenson H.263");
    EXPECT_EQ(info.audioCodec, "MP3");
    EXPECT_EQ(info.audioBitRate, 0);

    // Extraction skips the video bodies; the one audio byte lies past 2 GiB.
    ASSERT_EQ(info.ExtractAudio(dir.File("a.mp3")), 1);
    EXPECT_EQ(testsupport::ReadFileBytes(dir.File("a.mp3")), "\xAB");
}

} // namespace
