// Picture sizes from real streams: ffmpeg makes each codec at odd sizes, the
// scan reads the size from the first picture's headers, and ffprobe, which
// decodes, must agree. HEVC and AV1 come as raw streams that are put into
// enhanced FLV here; VP6, which ffmpeg cannot encode, is laid out in code
// and ffprobe's decoder checks the layout.
#include "FactsFixtures.h"

#include "flv/facts/FlvFacts.h"
#include "flv/facts/FlvInfo.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <gtest/gtest.h>

using factsfixtures::Bytes;
using testsupport::FlvWriter;
using testsupport::RunFfmpeg;
using testsupport::RunProcess;
using testsupport::TempDir;

namespace {

struct Probed
{
    int width = 0, height = 0, sarWidth = 1, sarHeight = 1;
};

// What ffprobe's decoder makes of the file's first video stream.
Probed Probe(const std::string& file)
{
    auto r = RunProcess({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                         "stream=width,height,sample_aspect_ratio", "-of", "csv=p=0", file});
    Probed p;
    if (r.exitCode != 0)
        return p;
    std::sscanf(r.out.c_str(), "%d,%d,%d:%d", &p.width, &p.height, &p.sarWidth, &p.sarHeight);
    if (p.sarWidth == 0 || p.sarHeight == 0) // "N/A" and 0:1 mean square
        p.sarWidth = p.sarHeight = 1;
    return p;
}

void ExpectSize(const flv::FlvFacts& facts, const Probed& want, const std::string& what)
{
    const flv::PictureSize& p = facts.measured.picture;
    EXPECT_EQ(p.width, want.width) << what;
    EXPECT_EQ(p.height, want.height) << what;
    // Compared as ratios: 16:15 and 32:30 say the same.
    EXPECT_EQ(std::int64_t{p.sarWidth} * want.sarHeight, std::int64_t{p.sarHeight} * want.sarWidth)
        << what;
    EXPECT_EQ(facts.record.width, want.width) << what;
    EXPECT_EQ(facts.record.height, want.height) << what;
}

struct FlvCase
{
    const char* name;
    const char* size;
    std::vector<std::string> args;
};

const FlvCase kFlvCases[] = {
    {"SorensonFixedQcif", "176x144", {"-c:v", "flv"}},
    {"SorensonCustom8", "200x150", {"-c:v", "flv"}},
    {"SorensonCustom16", "321x241", {"-c:v", "flv"}},
    {"Sorenson1080", "1920x1080", {"-c:v", "flv"}},
    {"ScreenVideo", "321x241", {"-c:v", "flashsv"}},
    {"ScreenVideo1080", "1920x1080", {"-c:v", "flashsv"}},
    {"ScreenVideoV2", "321x241", {"-c:v", "flashsv2"}},
    {"H264", "176x144", {"-c:v", "libx264", "-pix_fmt", "yuv420p"}},
    {"H264Cropped", "322x242", {"-c:v", "libx264", "-pix_fmt", "yuv420p"}},
    {"H264Cropped1080", "1920x1080", {"-c:v", "libx264", "-pix_fmt", "yuv420p"}},
    {"H264CropRect",
     "1920x1080",
     {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-x264-params", "crop-rect=4,2,6,8"}},
    {"H264Sar16to15", "720x576", {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-vf", "setsar=16/15"}},
    {"H264SarExplicit",
     "640x480",
     {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-vf", "setsar=123/100"}},
    {"H264Interlaced",
     "720x580",
     {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-x264-params", "interlaced=1", "-vf",
      "setsar=12/11"}},
    {"H264High444", "321x241", {"-c:v", "libx264", "-pix_fmt", "yuv444p"}},
    {"H264High422", "322x242", {"-c:v", "libx264", "-pix_fmt", "yuv422p"}},
};

class FlvDimensions : public ::testing::TestWithParam<FlvCase>
{
};

TEST_P(FlvDimensions, ScanAgreesWithTheDecoder)
{
    const FlvCase& c = GetParam();
    TempDir dir;
    const std::string file = dir.File("v.flv");
    std::vector<std::string> args{"-f", "lavfi", "-i",
                                  std::string("testsrc=size=") + c.size + ":rate=25:duration=0.2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-f", "flv", file});
    auto made = RunFfmpeg(args);
    ASSERT_TRUE(made.ok()) << made.err;

    flv::FlvFacts facts;
    ASSERT_TRUE(flv::ReadFacts(file, facts).accepted());
    const Probed want = Probe(file);
    ASSERT_GT(want.width, 0);
    ExpectSize(facts, want, c.name);
    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(file), 1);
    EXPECT_EQ(info.width, want.width);
    EXPECT_EQ(info.height, want.height);
}

INSTANTIATE_TEST_SUITE_P(Flv, FlvDimensions, ::testing::ValuesIn(kFlvCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RawCase
{
    const char* name;
    const char* size;
    std::vector<std::string> args; // encoder and raw format
};

const RawCase kRawCases[] = {
    {"Hevc", "176x144", {"-c:v", "libx265", "-f", "hevc"}},
    {"HevcConformanceWindow", "322x242", {"-c:v", "libx265", "-f", "hevc"}},
    {"Hevc1080", "1920x1080", {"-c:v", "libx265", "-f", "hevc"}},
    {"HevcSar", "720x576", {"-c:v", "libx265", "-vf", "setsar=16/15", "-f", "hevc"}},
    {"Av1", "176x144", {"-c:v", "libaom-av1", "-cpu-used", "8", "-usage", "realtime", "-f", "obu"}},
    {"Av1Odd",
     "321x241",
     {"-c:v", "libaom-av1", "-cpu-used", "8", "-usage", "realtime", "-f", "obu"}},
    {"Av11080",
     "1920x1080",
     {"-c:v", "libaom-av1", "-cpu-used", "8", "-usage", "realtime", "-f", "obu"}},
};

class EnhancedDimensions : public ::testing::TestWithParam<RawCase>
{
};

TEST_P(EnhancedDimensions, ScanAgreesWithTheDecoder)
{
    const RawCase& c = GetParam();
    TempDir dir;
    const bool hevc = std::string(c.name).rfind("Hevc", 0) == 0;
    const std::string raw = dir.File(hevc ? "v.hevc" : "v.obu");
    std::vector<std::string> args{
        "-f",       "lavfi",
        "-i",       std::string("testsrc=size=") + c.size + ":rate=25:duration=0.04",
        "-pix_fmt", "yuv420p"};
    if (hevc)
        args.insert(args.end(), {"-x265-params", "log-level=error"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(raw);
    auto made = RunFfmpeg(args);
    ASSERT_TRUE(made.ok()) << made.err;
    const Probed want = Probe(raw);
    ASSERT_GT(want.width, 0);
    const std::string stream = testsupport::ReadFileBytes(raw);

    // A sequence start with the configuration, then one coded frame.
    Bytes configuration, frame;
    if (hevc) {
        std::vector<Bytes> sets;
        for (const Bytes& nal : factsfixtures::AnnexBUnits(stream)) {
            const unsigned type = (nal[0] >> 1) & 0x3F;
            if (type >= 32 && type <= 34)
                sets.push_back(nal);
        }
        ASSERT_EQ(sets.size(), 3u);
        configuration = factsfixtures::HevcConfiguration(sets);
        frame = {0, 0, 0, 0, 0, 0, 2, 0x46, 0x01}; // composition time, an AUD
    } else {
        Bytes header = factsfixtures::FirstObu(stream, 1);
        ASSERT_FALSE(header.empty());
        configuration = factsfixtures::Av1Configuration(header);
        frame = {0x12, 0x00};
    }
    const char* fourCc = hevc ? "hvc1" : "av01";
    FlvWriter w;
    w.Tag(9, 0, factsfixtures::EnhancedVideo(0, fourCc, configuration))
        .Tag(9, 0, factsfixtures::EnhancedVideo(1, fourCc, frame));
    flv::FlvFacts facts;
    ASSERT_TRUE(flv::ReadFactsFromBuffer(w.bytes().data(), w.size(), facts).accepted());
    ExpectSize(facts, want, c.name);
    EXPECT_EQ(facts.record.videoCodec, hevc ? "HEVC" : "AV1");

    // Without the configuration, the first frame's own sequence header does
    // for AV1; for HEVC the parameter sets in the picture do.
    Bytes inBand;
    if (hevc) {
        for (const Bytes& nal : factsfixtures::AnnexBUnits(stream)) {
            inBand.insert(inBand.end(),
                          {std::uint8_t(nal.size() >> 24), std::uint8_t(nal.size() >> 16),
                           std::uint8_t(nal.size() >> 8), std::uint8_t(nal.size())});
            inBand.insert(inBand.end(), nal.begin(), nal.end());
        }
        inBand.insert(inBand.begin(), {0, 0, 0});
    } else {
        inBand.assign(stream.begin(), stream.end());
    }
    FlvWriter alone;
    alone.Tag(9, 0, factsfixtures::EnhancedVideo(1, fourCc, inBand));
    flv::FlvFacts inBandFacts;
    ASSERT_TRUE(
        flv::ReadFactsFromBuffer(alone.bytes().data(), alone.size(), inBandFacts).accepted());
    ExpectSize(inBandFacts, want, std::string(c.name) + " in band");
}

INSTANTIATE_TEST_SUITE_P(Flv, EnhancedDimensions, ::testing::ValuesIn(kRawCases),
                         [](const auto& info) { return std::string(info.param.name); });

// VP6 key frame headers laid out in code (ffmpeg has a VP6 decoder but no
// encoder): crop byte, alpha offset, frame header with the macroblock counts.
TEST(Vp6Dimensions, ScanAgreesWithTheDecoder)
{
    const struct
    {
        const char* name;
        bool alpha;
        std::uint8_t crop;
        Bytes frame; // the frame header
    } cases[] = {
        {"advanced, cropped", false, 0x21, {0x46, 0x46, 16, 21, 16, 21}},
        {"simple profile", false, 0x00, {0x46, 0x40, 0x00, 0x10, 9, 11, 9, 11}},
        {"alpha", true, 0x35, {0x46, 0x46, 8, 10, 8, 10}},
    };
    for (const auto& c : cases) {
        Bytes frame = c.frame;
        const Bytes rest = FlvWriter::Pattern(200, 3);
        frame.insert(frame.end(), rest.begin(), rest.end());
        Bytes body{c.crop};
        if (c.alpha) {
            // The offset of the alpha plane's frame, which has the same header.
            body.insert(body.end(), {0, static_cast<std::uint8_t>(frame.size() >> 8),
                                     static_cast<std::uint8_t>(frame.size())});
            body.insert(body.end(), frame.begin(), frame.end());
        }
        body.insert(body.end(), frame.begin(), frame.end());
        FlvWriter w;
        w.Video(0, c.alpha ? 0x15 : 0x14, body);
        TempDir dir;
        const std::string file = dir.File("vp6.flv");
        ASSERT_TRUE(w.WriteFile(file));
        flv::FlvFacts facts;
        ASSERT_TRUE(flv::ReadFacts(file, facts).accepted());
        const Probed want = Probe(file);
        ASSERT_GT(want.width, 0) << c.name;
        ExpectSize(facts, want, c.name);
    }
}

} // namespace
