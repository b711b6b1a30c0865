#include "PictureCompare.h"

#include "flv/media/SheetJob.h"
#include "support/FfmpegFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using flv::media::Picture;
using flv::media::SheetOptions;
using testsupport::RunFfmpeg;
using testsupport::TempDir;

namespace {

std::string MakeClip(const TempDir& dir, int seconds)
{
    const std::string path = dir.File("clip.flv");
    const std::string d = std::to_string(seconds);
    testsupport::FfmpegResult r =
        RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=" + d, "-f",
                   "lavfi", "-i", "sine=duration=" + d, "-g", "25", "-c:v", "libx264", "-preset",
                   "ultrafast", "-c:a", "libmp3lame", path});
    EXPECT_TRUE(r.ok()) << r.err;
    return path;
}

Picture Crop(const Picture& p, int x, int y, int w, int h)
{
    Picture out(w, h);
    for (int row = 0; row < h; ++row)
        std::copy_n(p.Row(y + row) + x * 3, w * 3, out.Row(row));
    return out;
}

TEST(Sheet, HoldsTheKeyFramesNearestEvenTimesUnderAHeader)
{
    TempDir dir;
    const std::string clip = MakeClip(dir, 10);
    SheetOptions options;
    options.columns = 2;
    options.rows = 1;
    options.width = 640;
    Picture sheet;
    flv::JobResult r = flv::media::MakeSheet(clip, options, sheet);
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    // Two cells of (640 - 3 gaps of 8) / 2 = 308 pixels, in the clip's 4:3.
    const int cellWidth = 308, cellHeight = 231;
    ASSERT_EQ(sheet.width, 640);
    const int header = sheet.height - cellHeight - 8;
    ASSERT_GT(header, 30);
    // The middles of the two halves, 2.5 s and 7.5 s: the key frames at 2 s
    // and 7 s (frames 50 and 175). Their upper halves, above the time.
    const int frames[] = {50, 175};
    for (int i = 0; i < 2; ++i) {
        Picture theirs = mediatest::FfmpegFrame(clip, frames[i], cellWidth, cellHeight);
        ASSERT_FALSE(theirs.empty());
        Picture ours = Crop(sheet, 8 + i * (cellWidth + 8), header, cellWidth, cellHeight / 2);
        EXPECT_GE(mediatest::Psnr(Crop(theirs, 0, 0, cellWidth, cellHeight / 2), ours), 40.0) << i;
    }
    // The header and the time labels carry text: bright pixels on the dark.
    auto bright = [&](int x, int y, int w, int h) {
        int n = 0;
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col)
                n += sheet.Row(row)[col * 3] > 180;
        return n;
    };
    EXPECT_GT(bright(0, 0, 640, header), 30);
    EXPECT_LT(bright(0, 0, 640, header), 640 * header / 4);
}

TEST(Sheet, WritesAPngAndRefusesWhatHasNoPicture)
{
    TempDir dir;
    const std::string clip = MakeClip(dir, 4);
    ASSERT_TRUE(flv::media::Sheet(clip, dir.File("sheet.png"), {}).ok());
    Picture png = mediatest::ReadPng(dir.File("sheet.png"));
    EXPECT_EQ(png.width, 1280);
    std::ofstream(dir.File("text.flv")) << "no video here";
    EXPECT_EQ(flv::media::Sheet(dir.File("text.flv"), dir.File("out.png"), {}).status,
              flv::JobStatus::NotFlv);
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "libmp3lame",
                           dir.File("audio.flv")})
                    .ok());
    EXPECT_EQ(flv::media::Sheet(dir.File("audio.flv"), dir.File("out.png"), {}).status,
              flv::JobStatus::NothingToCopy);
    EXPECT_FALSE(std::ifstream(dir.File("out.png")).good());
}

} // namespace
