// The scanner on files built in code: every case is scanned from a file and
// from memory, and both must give the same record.
#include "flv/facts/FlvInfo.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <functional>
#include <gtest/gtest.h>

using testsupport::FlvWriter;
using Bytes = FlvWriter::Bytes;

namespace {

struct ScanCase
{
    const char* name;
    std::function<FlvWriter()> build;
    flv::ScanStatus status;
    // Expected record; fileSize -1 means "the file's length".
    flv::FlvInfo expected;
};

// The expected record, by name; what is not named is 0 or empty.
struct Fields
{
    std::int64_t durationMs = 0;
    std::uint8_t videoHeader = 0;
    const char* videoCodec = "";
    std::int32_t frameRate100 = 0;
    std::int32_t videoBitRate = 0;
    std::int32_t totalFrames = 0;
    std::uint8_t audioHeader = 0;
    const char* audioCodec = "";
    std::int32_t sampleRate = 0;
    std::int32_t channels = 0;
    std::int32_t audioBitRate = 0;
};

flv::FlvInfo Record(const Fields& f)
{
    flv::FlvInfo i;
    i.fileSize = -1;
    i.durationMs = f.durationMs;
    i.videoHeader = f.videoHeader;
    i.videoCodec = f.videoCodec;
    i.frameRate100 = f.frameRate100;
    i.videoBitRate = f.videoBitRate;
    i.totalFrames = f.totalFrames;
    i.audioHeader = f.audioHeader;
    i.audioCodec = f.audioCodec;
    i.sampleRate = f.sampleRate;
    i.channels = f.channels;
    i.audioBitRate = f.audioBitRate;
    return i;
}

flv::FlvInfo Rejected()
{
    flv::FlvInfo i;
    i.fileSize = -1;
    return i;
}

flv::FlvInfo Sized(flv::FlvInfo i, std::int32_t width, std::int32_t height)
{
    i.width = width;
    i.height = height;
    return i;
}

void ExpectRecord(const flv::FlvInfo& want, const flv::FlvInfo& got, std::int64_t length)
{
    EXPECT_EQ(got.durationMs, want.durationMs);
    EXPECT_EQ(got.fileSize, want.fileSize < 0 ? length : want.fileSize);
    EXPECT_EQ(got.videoHeader, want.videoHeader);
    EXPECT_EQ(got.videoCodec, want.videoCodec);
    // Only what the bitstream's own headers give.
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.frameRate100, want.frameRate100);
    EXPECT_EQ(got.videoBitRate, want.videoBitRate);
    EXPECT_EQ(got.totalFrames, want.totalFrames);
    EXPECT_EQ(got.audioHeader, want.audioHeader);
    EXPECT_EQ(got.audioCodec, want.audioCodec);
    EXPECT_EQ(got.sampleRate, want.sampleRate);
    EXPECT_EQ(got.channels, want.channels);
    EXPECT_EQ(got.audioBitRate, want.audioBitRate);
    EXPECT_EQ(got.metaInfo, "");
}

// 315 video tags of 100 bytes, 33 ms apart, the last at 10.5 s.
FlvWriter ThreeHundredFifteenFrames()
{
    FlvWriter w;
    for (int k = 0; k < 315; ++k)
        w.Video(k == 314 ? 10500 : k * 33, 0x12, FlvWriter::Pattern(99));
    return w;
}

const ScanCase kCases[] = {
    {"NineBytesAreTooShort", [] { return FlvWriter(FlvWriter::Empty{}).Header().Truncate(4); },
     flv::ScanStatus::TooShort, Rejected()},
    {"TenBytesWithDataOffsetBeyondTheEnd",
     [] { return FlvWriter(FlvWriter::Empty{}).Header(1, 5, 1000, false).Truncate(990); },
     flv::ScanStatus::Accepted, Record({})},
    {"Version0", [] { return FlvWriter(FlvWriter::Empty{}).Header(0).Audio(5000, 0x2F, {1}); },
     flv::ScanStatus::BadVersion, Rejected()},
    {"Version2", [] { return FlvWriter(FlvWriter::Empty{}).Header(2).Audio(5000, 0x2F, {1}); },
     flv::ScanStatus::BadVersion, Rejected()},
    {"NoSignature",
     [] {
         return FlvWriter(FlvWriter::Empty{}).Raw({'F', 'L', 'W', 1, 5, 0, 0, 0, 9, 0});
     },
     flv::ScanStatus::NotFlv, Rejected()},
    {"TheLastFrameLastsAFrameAtTheTracksRate",
     [] {
         return FlvWriter().Video(0, 0x22, {1}).Audio(500, 0x2E, {1, 2}).Video(999, 0x22, {1});
     },
     // 2 frames 0.999 s apart: 1.00 a second, the last ending at 1.998 s;
     // 4 and 3 bytes of bodies over that.
     flv::ScanStatus::Accepted,
     Record({.durationMs = 1998,
             .videoHeader = 0x22,
             .videoCodec = "Sorenson H.263",
             .frameRate100 = 100,
             .videoBitRate = 16,
             .totalFrames = 2,
             .audioHeader = 0x2E,
             .audioCodec = "MP3",
             .sampleRate = 44100,
             .channels = 1,
             .audioBitRate = 12})},
    {"UnderOneMillisecondHasNoRates",
     [] {
         return FlvWriter().Video(0, 0x22, {1}).Audio(0, 0x2E, {1, 2}).Video(0, 0x22, {1});
     },
     flv::ScanStatus::Accepted,
     Record({.videoHeader = 0x22,
             .videoCodec = "Sorenson H.263",
             .totalFrames = 2,
             .audioHeader = 0x2E,
             .audioCodec = "MP3",
             .sampleRate = 44100,
             .channels = 1})},
    {"RateIsFromThePicturesOwnTimes", ThreeHundredFifteenFrames, flv::ScanStatus::Accepted,
     // 314 steps in 10.5 s: 29.90 a second, the last frame ending 33 ms
     // after 10.5 s; 315 * 100 bytes * 8 over those 10.533 s.
     Record({.durationMs = 10533,
             .videoHeader = 0x12,
             .videoCodec = "Sorenson H.263",
             .frameRate100 = 2990,
             .videoBitRate = 23924,
             .totalFrames = 315})},
    {"OnlyTagsWithAPictureAreFrames",
     // AVC: sequence header, two pictures, end of sequence; then a command
     // frame (frame type 5). Enhanced: sequence start, metadata, coded
     // frames, coded frames without composition time, sequence end.
     [] {
         return FlvWriter()
             .Video(0, 0x17, {0, 0, 0, 0})
             .Video(0, 0x17, {1, 0, 0, 0, 9})
             .Video(40, 0x27, {1, 0, 0, 0, 9})
             .Video(80, 0x17, {2, 0, 0, 0})
             .Video(80, 0x57, {0})
             .Video(80, 0x27)
             .Video(120, 0x90, {'h', 'v', 'c', '1'})
             .Video(120, 0x94, {'h', 'v', 'c', '1', 2})
             .Video(120, 0x91, {'h', 'v', 'c', '1', 0, 0, 0, 7})
             .Video(160, 0xA3, {'h', 'v', 'c', '1', 7})
             .Video(200, 0xD1, {'h', 'v', 'c', '1', 0, 0, 0, 7})
             .Video(1000, 0x92, {'h', 'v', 'c', '1'});
     },
     // 4 pictures from 0 to 0.16 s: 18.75 a second; the sequence end at 1 s
     // lasts a frame too; the 65 bytes of all twelve bodies.
     flv::ScanStatus::Accepted,
     Record({.durationMs = 1053,
             .videoHeader = 0x17,
             .videoCodec = "H.264/AVC",
             .frameRate100 = 1875,
             .videoBitRate = 493,
             .totalFrames = 4})},
    {"BitRatesCountWholeBodies",
     [] {
         return FlvWriter()
             .Audio(0, 0x2F, FlvWriter::Pattern(999))
             .Audio(2000, 0x2F, FlvWriter::Pattern(999));
     },
     flv::ScanStatus::Accepted,
     Record({.durationMs = 2000,
             .audioHeader = 0x2F,
             .audioCodec = "MP3",
             .sampleRate = 44100,
             .channels = 2,
             .audioBitRate = 8000})},
    {"CutInsideTheLastBodyCountsWhatIsThere",
     [] {
         return FlvWriter()
             .Audio(0, 0x2A, {})
             .Video(3000, 0x13, FlvWriter::Pattern(5999))
             .Truncate(5000);
     },
     // The pattern's first bytes read as a screen video header of 31 x 3677;
     // of the 6000 bytes the body declares, the 1004 the file holds count.
     flv::ScanStatus::Accepted,
     Sized(Record({.durationMs = 3000,
                   .videoHeader = 0x13,
                   .videoCodec = "Screen video",
                   .videoBitRate = 2677,
                   .totalFrames = 1,
                   .audioHeader = 0x2A,
                   .audioCodec = "MP3",
                   .sampleRate = 22050,
                   .channels = 1,
                   .audioBitRate = 2}),
           31, 3677)},
    {"CutTagHeaderEndsTheWalk",
     [] { return FlvWriter().Audio(1000, 0x2F, {1}).Video(9000, 0x12, {1}).Truncate(4 + 2 + 7); },
     flv::ScanStatus::Accepted,
     Record({.durationMs = 1000,
             .audioHeader = 0x2F,
             .audioCodec = "MP3",
             .sampleRate = 44100,
             .channels = 2,
             .audioBitRate = 16})},
    {"ExtendedTimestampIsTheHighByte",
     // Two AVC sequence headers: no pictures.
     [] { return FlvWriter().Video(0, 0x17, {0}).Video(0x01000010, 0x27, {0}); },
     flv::ScanStatus::Accepted,
     Record({.durationMs = 0x01000010, .videoHeader = 0x17, .videoCodec = "H.264/AVC"})},
    {"DurationIsTheLatestEndNotTheLastTag",
     [] { return FlvWriter().Audio(8000, 0x0E, {1}).Audio(2000, 0x0E, {1}); },
     flv::ScanStatus::Accepted,
     Record({.durationMs = 8000,
             .audioHeader = 0x0E,
             .audioCodec = "Uncompressed",
             .sampleRate = 44100,
             .channels = 1,
             .audioBitRate = 4})},
    {"ScriptTagsNeverSetTheDuration", [] { return FlvWriter().Audio(0, 0x1D, {1}).Script(4000); },
     flv::ScanStatus::Accepted,
     Record({.audioHeader = 0x1D, .audioCodec = "ADPCM", .sampleRate = 44100, .channels = 2})},
    {"ZeroAudioHeaderIsDecodedAgain",
     [] { return FlvWriter().Audio(0, 0x00, {1}).Audio(1000, 0x66, {1}); },
     flv::ScanStatus::Accepted,
     Record({.durationMs = 1000,
             .audioHeader = 0x66,
             .audioCodec = "Nellymoser",
             .sampleRate = 11025,
             .channels = 1,
             .audioBitRate = 32})},
    {"UnknownFormatStillDecodesRateAndType", [] { return FlvWriter().Audio(0, 0x95, {1}); },
     flv::ScanStatus::Accepted,
     Record({.audioHeader = 0x95, .audioCodec = "Unknown", .sampleRate = 11025, .channels = 2})},
    {"DataOffsetIsTrusted",
     [] { return FlvWriter(FlvWriter::Empty{}).Header(1, 5, 20).Video(1000, 0x14, {1}); },
     flv::ScanStatus::Accepted,
     Record({.durationMs = 1000,
             .videoHeader = 0x14,
             .videoCodec = "On2 VP6",
             .videoBitRate = 16,
             .totalFrames = 1})},
    {"DataSizeBeyondTheEndIsSteppedOver",
     // The tag that cannot be right is passed; the walk goes on at the next.
     [] { return FlvWriter().Tag(9, 1000, {0x15}, 0xFFFFFF).Video(7000, 0x12, {1}); },
     flv::ScanStatus::Accepted,
     Record({.durationMs = 7000,
             .videoHeader = 0x12,
             .videoCodec = "Sorenson H.263",
             .videoBitRate = 2,
             .totalFrames = 1})},
    {"AacSequenceHeaderGivesRateAndChannels",
     // LC, 48 kHz, mono, although the header byte says 44.1 kHz stereo.
     [] {
         return FlvWriter().Audio(0, 0xAF, {0x00, 0x11, 0x88}).Audio(1000, 0xAF, {0x01, 7});
     },
     // The last frame lasts 1024 samples: to 1.021 s.
     flv::ScanStatus::Accepted,
     Record({.durationMs = 1021,
             .audioHeader = 0xAF,
             .audioCodec = "AAC",
             .sampleRate = 48000,
             .channels = 1,
             .audioBitRate = 54})},
    {"AacRawFrameFirstWaitsForTheSequenceHeader",
     [] {
         return FlvWriter()
             .Audio(0, 0xAF, {0x01, 7})
             .Audio(0, 0xAF, {0x00, 0x13, 0x90})
             .Audio(1000, 0xAF, {0x00, 0x11, 0x88});
     },
     flv::ScanStatus::Accepted,
     Record({.durationMs = 1046,
             .audioHeader = 0xAF,
             .audioCodec = "AAC",
             .sampleRate = 22050,
             .channels = 2,
             .audioBitRate = 84})},
    {"EnhancedVideoNamesItsFourCc",
     // A sequence start (no picture), then coded frames.
     [] {
         return FlvWriter()
             .Video(0, 0x90, {'h', 'v', 'c', '1'})
             .Video(1000, 0x91, {'a', 'v', '0', '1'});
     },
     flv::ScanStatus::Accepted,
     Record({.durationMs = 1000,
             .videoHeader = 0x90,
             .videoCodec = "HEVC",
             .videoBitRate = 80,
             .totalFrames = 1})},
    {"EnhancedVideoCutShortIsUnknown",
     [] {
         return FlvWriter().Video(0, 0x90, {'v', 'p'});
     },
     flv::ScanStatus::Accepted, Record({.videoHeader = 0x90, .videoCodec = "Unknown Video"})},
    {"EmptyAudioBodyLeavesTheHeaderForTheNextTag",
     [] { return FlvWriter().Tag(8, 0, {}).Audio(1000, 0xB6, {1}); }, flv::ScanStatus::Accepted,
     Record({.durationMs = 1000,
             .audioHeader = 0xB6,
             .audioCodec = "Speex",
             .sampleRate = 16000,
             .channels = 1,
             .audioBitRate = 16})},
};

class ScanCases : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P(ScanCases, FileAndMemoryGiveTheRecord)
{
    const ScanCase& c = GetParam();
    FlvWriter w = c.build();
    testsupport::TempDir dir;
    std::string path = dir.File("case.flv");
    ASSERT_TRUE(w.WriteFile(path));

    flv::FlvInfo fromFile;
    fromFile.metaInfo = "left over";
    fromFile.width = 320;
    flv::ScanResult r = fromFile.ScanFile(path);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(fromFile.Scan(path), c.status == flv::ScanStatus::Accepted ? 1 : 0);
    EXPECT_EQ(fromFile.path, path);
    ExpectRecord(c.expected, fromFile, static_cast<std::int64_t>(w.size()));

    flv::FlvInfo fromMemory;
    EXPECT_EQ(fromMemory.ScanBuffer(w.bytes().data(), w.size()).status, c.status);
    EXPECT_EQ(fromMemory.path, "");
    ExpectRecord(c.expected, fromMemory, static_cast<std::int64_t>(w.size()));
}

INSTANTIATE_TEST_SUITE_P(Flv, ScanCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlvScan, VersionIsReported)
{
    FlvWriter w(FlvWriter::Empty{});
    w.Header(7).Audio(0, 0x2F, {1});
    flv::FlvInfo info;
    flv::ScanResult r = info.ScanBuffer(w.bytes().data(), w.size());
    EXPECT_EQ(r.status, flv::ScanStatus::BadVersion);
    EXPECT_EQ(r.version, 7);
}

TEST(FlvScan, MissingFileIsRejectedWithReset)
{
    flv::FlvInfo info;
    FlvWriter w;
    w.Audio(5000, 0x2F, {1});
    info.ScanBuffer(w.bytes().data(), w.size());
    ASSERT_GT(info.durationMs, 0);
    flv::ScanResult r = info.ScanFile("/nonexistent/dir/x.flv");
    EXPECT_EQ(r.status, flv::ScanStatus::CannotOpen);
    EXPECT_EQ(r.errorNumber, ENOENT);
    EXPECT_EQ(info.path, "/nonexistent/dir/x.flv");
    ExpectRecord(flv::FlvInfo(), info, 0);
}

TEST(FlvScan, ResetClearsEveryField)
{
    flv::FlvInfo info;
    FlvWriter w;
    w.Audio(5000, 0x2F, {1}).Video(6000, 0x12, {1});
    info.ScanBuffer(w.bytes().data(), w.size());
    ASSERT_EQ(info.totalFrames, 1);
    info.path = "x";
    info.width = 1;
    info.metaInfo = "m\n";
    info.Reset();
    EXPECT_EQ(info.path, "");
    ExpectRecord(flv::FlvInfo(), info, 0);
}

} // namespace
