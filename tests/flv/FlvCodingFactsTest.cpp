// How the tracks of real files are coded and laid out: profiles, levels,
// chroma and bit depth from the SPS, AAC's profile, MP3's bit rate mode, key
// frames, start times and byte totals. ffmpeg makes the files; ffprobe (and
// mediainfo, for the bit rate mode) say what they hold.
#include "FactsFixtures.h"

#include "flv/bitstream/FlvCodecs.h"
#include "flv/facts/FlvFacts.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

using factsfixtures::Bytes;
using testsupport::FlvWriter;
using testsupport::RunFfmpeg;
using testsupport::RunProcess;
using testsupport::TempDir;

namespace {

// ffprobe's entries of the first stream of a kind, as name=value.
std::map<std::string, std::string> ProbeStream(const std::string& file, const char* stream)
{
    auto r = RunProcess({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
                         "stream=profile,level,pix_fmt,bits_per_raw_sample,display_aspect_ratio,"
                         "start_time",
                         "-of", "default=nw=1", file});
    std::map<std::string, std::string> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (auto eq = line.find('='); eq != std::string::npos)
            out[line.substr(0, eq)] = line.substr(eq + 1);
    return out;
}

struct Packet
{
    double dts = 0;
    int size = 0;
    bool key = false;
};

std::vector<Packet> ProbePackets(const std::string& file, const char* stream)
{
    auto r = RunProcess({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
                         "packet=dts_time,size,flags", "-of", "csv=p=0", file});
    std::vector<Packet> out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        Packet p;
        char flags[8] = {};
        if (std::sscanf(line.c_str(), "%lf,%d,%7s", &p.dts, &p.size, flags) >= 2) {
            p.key = flags[0] == 'K';
            out.push_back(p);
        }
    }
    return out;
}

flv::FlvFacts Facts(const std::string& file)
{
    flv::FlvFacts facts;
    EXPECT_TRUE(flv::ReadFacts(file, facts).accepted()) << file;
    return facts;
}

const char* ChromaOf(const std::string& pixFmt)
{
    if (pixFmt.starts_with("yuv444"))
        return "4:4:4";
    if (pixFmt.starts_with("yuv422"))
        return "4:2:2";
    if (pixFmt.starts_with("gray"))
        return "4:0:0";
    return "4:2:0";
}

struct H264Case
{
    const char* name;
    std::vector<std::string> args;
    const char* level; // as shown
    // Where ffprobe's decoder gives the pictures another format than the
    // stream's: monochrome comes out as yuvj420p (mediainfo: colour space Y).
    const char* chroma = nullptr;
};

const H264Case kH264[] = {
    {"Baseline30", {"-pix_fmt", "yuv420p", "-profile:v", "baseline", "-level", "3.0"}, "3"},
    {"Main31", {"-pix_fmt", "yuv420p", "-profile:v", "main", "-level", "3.1"}, "3.1"},
    {"High40", {"-pix_fmt", "yuv420p", "-profile:v", "high", "-level", "4.0"}, "4"},
    {"High10", {"-pix_fmt", "yuv420p10le", "-profile:v", "high10", "-level", "4.1"}, "4.1"},
    {"High422", {"-pix_fmt", "yuv422p", "-profile:v", "high422", "-level", "5.1"}, "5.1"},
    {"High444", {"-pix_fmt", "yuv444p10le", "-profile:v", "high444", "-level", "2.2"}, "2.2"},
    {"Gray", {"-pix_fmt", "gray", "-profile:v", "high", "-level", "1.3"}, "1.3", "4:0:0"},
    {"Sar16to15", {"-pix_fmt", "yuv420p", "-vf", "setsar=16/15", "-level", "3.0"}, "3"},
};

class H264Coding : public ::testing::TestWithParam<H264Case>
{
};

TEST_P(H264Coding, AgreesWithFfprobe)
{
    const H264Case& c = GetParam();
    TempDir dir;
    const std::string file = dir.File("v.flv");
    std::vector<std::string> args{"-f",   "lavfi",  "-i", "testsrc=size=720x576:rate=25:d=0.4",
                                  "-c:v", "libx264"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(file);
    auto made = RunFfmpeg(args);
    ASSERT_TRUE(made.ok()) << made.err;
    auto want = ProbeStream(file, "v:0");
    const flv::FlvInfo record = Facts(file).record;

    EXPECT_EQ(record.videoProfile, want["profile"]);
    EXPECT_EQ(record.videoLevel, c.level);
    EXPECT_EQ(Facts(file).measured.picture.level10, std::stoi(want["level"]));
    EXPECT_EQ(record.chromaFormat, c.chroma ? c.chroma : ChromaOf(want["pix_fmt"]))
        << want["pix_fmt"];
    EXPECT_EQ(record.bitDepth, std::stoi(want["bits_per_raw_sample"]));
    EXPECT_EQ(record.displayAspect, want["display_aspect_ratio"]);
}

INSTANTIATE_TEST_SUITE_P(Flv, H264Coding, ::testing::ValuesIn(kH264),
                         [](const auto& info) { return std::string(info.param.name); });

// HEVC in enhanced FLV, its configuration from a raw stream that libx265 made.
TEST(HevcCoding, AgreesWithFfprobe)
{
    const struct
    {
        const char* pixFmt;
        const char* profile;
        int bitDepth;
    } cases[] = {{"yuv420p", "Main", 8}, {"yuv420p10le", "Main 10", 10}, {"yuv444p", "Rext", 8}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string raw = dir.File("v.hevc");
        auto made = RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=1280x720:rate=25:d=0.04",
                               "-pix_fmt", c.pixFmt, "-c:v", "libx265", "-x265-params",
                               "log-level=error", "-f", "hevc", raw});
        ASSERT_TRUE(made.ok()) << made.err;
        auto want = ProbeStream(raw, "v:0");
        std::vector<Bytes> sets;
        for (const Bytes& nal : factsfixtures::AnnexBUnits(testsupport::ReadFileBytes(raw))) {
            const unsigned type = (nal[0] >> 1) & 0x3F;
            if (type >= 32 && type <= 34)
                sets.push_back(nal);
        }
        FlvWriter w;
        w.Tag(9, 0, factsfixtures::EnhancedVideo(0, "hvc1", factsfixtures::HevcConfiguration(sets)))
            .Tag(9, 0, factsfixtures::EnhancedVideo(1, "hvc1", {0, 0, 0, 0, 0, 0, 2, 0x46, 0x01}));
        flv::FlvFacts facts;
        ASSERT_TRUE(flv::ReadFactsFromBuffer(w.bytes().data(), w.size(), facts).accepted());
        EXPECT_EQ(facts.record.videoProfile, want["profile"]) << c.pixFmt;
        EXPECT_EQ(facts.record.videoProfile, c.profile);
        // ffprobe gives general_level_idc, thirty times the level.
        EXPECT_EQ(facts.measured.picture.level10 * 3, std::stoi(want["level"])) << c.pixFmt;
        EXPECT_EQ(facts.record.chromaFormat, ChromaOf(c.pixFmt));
        EXPECT_EQ(facts.record.bitDepth, c.bitDepth);
        EXPECT_EQ(facts.record.displayAspect, "16:9");
    }
}

// MP3's bit rate mode from the frame headers, beside mediainfo's. A VBR track
// that starts with five seconds of silence has constant frames at first
// (mediainfo, which reads the start only, calls it CBR); the frame sizes
// ffprobe lists say it is not.
TEST(Mp3BitRateMode, FromTheFrameHeaders)
{
    const struct
    {
        const char* name;
        std::vector<std::string> args;
        const char* mode;
        bool mediainfoAgrees;
    } cases[] = {
        {"cbr", {"-f", "lavfi", "-i", "sine=f=440:r=44100:d=3", "-b:a", "128k"}, "CBR", true},
        {"vbr", {"-f", "lavfi", "-i", "sine=f=440:r=44100:d=3", "-q:a", "2"}, "VBR", true},
        {"vbr after silence",
         {"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo:d=5", "-f", "lavfi", "-i",
          "sine=f=440:r=44100:d=3", "-filter_complex", "[0][1]concat=n=2:v=0:a=1", "-q:a", "2"},
         "VBR",
         false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string file = dir.File("a.flv");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-c:a", "libmp3lame", file});
        auto made = RunFfmpeg(args);
        ASSERT_TRUE(made.ok()) << made.err;
        EXPECT_EQ(Facts(file).record.audioBitRateMode, c.mode) << c.name;
        auto info = RunProcess({"mediainfo", "--Inform=Audio;%BitRate_Mode%", file});
        std::string mediainfo = info.out.substr(0, info.out.find_first_of("\r\n"));
        EXPECT_EQ(mediainfo == c.mode, c.mediainfoAgrees) << c.name << ": " << mediainfo;
        std::vector<int> sizes;
        for (const Packet& p : ProbePackets(file, "a:0"))
            sizes.push_back(p.size);
        ASSERT_FALSE(sizes.empty());
        // A frame's padding byte comes and goes at a constant rate.
        const auto [low, high] = std::minmax_element(sizes.begin(), sizes.end());
        EXPECT_EQ(*high - *low <= 1, std::string(c.mode) == "CBR") << c.name;
    }
    // Not MP3: no mode.
    TempDir dir;
    const std::string aac = dir.File("aac.flv");
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "sine=d=1", "-c:a", "aac", aac}).ok());
    EXPECT_EQ(Facts(aac).record.audioBitRateMode, "");
}

TEST(AacProfile, LcFromFfmpegAndHeFromTheirConfigurations)
{
    TempDir dir;
    const std::string file = dir.File("lc.flv");
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "sine=d=1", "-c:a", "aac", file}).ok());
    EXPECT_EQ(Facts(file).record.audioProfile, ProbeStream(file, "a:0")["profile"]);
    EXPECT_EQ(Facts(file).record.audioProfile, "LC");

    // No HE-AAC encoder here: its configuration, explicit and backward
    // compatible, laid out in code before a few frames.
    using factsfixtures::Bits;
    const struct
    {
        const char* name;
        Bytes config;
        const char* profile;
        int sampleRate;
    } cases[] = {
        {"explicit HE", Bits().Put(5, 5).Put(6, 4).Put(2, 4).Put(3, 4).Put(2, 5).Put(0, 3).bytes(),
         "HE", 48000},
        {"explicit HEv2",
         Bits().Put(29, 5).Put(6, 4).Put(1, 4).Put(3, 4).Put(2, 5).Put(0, 3).bytes(), "HEv2",
         48000},
        {"backward compatible HE",
         Bits()
             .Put(2, 5)
             .Put(6, 4)
             .Put(2, 4)
             .Put(0, 3)
             .Put(0x2B7, 11)
             .Put(5, 5)
             .Put(1, 1)
             .Put(3, 4)
             .bytes(),
         "HE", 24000},
        {"backward compatible HEv2",
         Bits()
             .Put(2, 5)
             .Put(6, 4)
             .Put(1, 4)
             .Put(0, 3)
             .Put(0x2B7, 11)
             .Put(5, 5)
             .Put(1, 1)
             .Put(3, 4)
             .Put(0x548, 11)
             .Put(1, 1)
             .bytes(),
         "HEv2", 24000},
        {"no SBR in the extension",
         Bits().Put(2, 5).Put(6, 4).Put(2, 4).Put(0, 3).Put(0x2B7, 11).Put(5, 5).Put(0, 1).bytes(),
         "LC", 24000},
        {"Main", Bits().Put(1, 5).Put(4, 4).Put(2, 4).Put(0, 3).bytes(), "Main", 44100},
        {"LTP", Bits().Put(4, 5).Put(4, 4).Put(2, 4).Put(0, 3).bytes(), "LTP", 44100},
    };
    for (const auto& c : cases) {
        Bytes sequence = c.config;
        sequence.insert(sequence.begin(), 0x00); // AACPacketType: the configuration
        FlvWriter w;
        w.Audio(0, 0xAF, sequence);
        for (std::uint32_t ms = 0; ms < 200; ms += 42)
            w.Audio(ms, 0xAF, {0x01, 0x21, 0x10, 0x04});
        flv::FlvFacts facts;
        ASSERT_TRUE(flv::ReadFactsFromBuffer(w.bytes().data(), w.size(), facts).accepted());
        EXPECT_EQ(facts.record.audioProfile, c.profile) << c.name;
        EXPECT_EQ(facts.record.sampleRate, c.sampleRate) << c.name;
    }
}

// Key frames placed by hand: the count and the longest stretch from a key
// picture (to the next, or from the last to the last picture), as ffprobe's
// packets give them. ffmpeg puts a key frame asked for between two frames on
// the later one (4.5 s: 4.52).
TEST(KeyFrames, CountAndLongestIntervalAgreeWithFfprobe)
{
    const struct
    {
        const char* keys;
        double longest;
    } cases[] = {{"0,1,4.5", 3.52}, {"0,2,4", 2.0}, {"0", 5.96}, {"0,5.5", 5.52}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string file = dir.File("k.flv");
        auto made = RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:d=6", "-c:v",
                               "libx264", "-pix_fmt", "yuv420p", "-bf", "0", "-g", "1000",
                               "-sc_threshold", "0", "-force_key_frames", c.keys, file});
        ASSERT_TRUE(made.ok()) << made.err;
        const std::vector<Packet> packets = ProbePackets(file, "v:0");
        ASSERT_FALSE(packets.empty());
        int keys = 0;
        double lastKey = 0, longest = 0;
        for (const Packet& p : packets) {
            if (!p.key)
                continue;
            if (keys++ > 0)
                longest = std::max(longest, p.dts - lastKey);
            lastKey = p.dts;
        }
        longest = std::max(longest, packets.back().dts - lastKey);
        const flv::FlvInfo record = Facts(file).record;
        EXPECT_EQ(record.keyFrames, keys) << c.keys;
        EXPECT_NEAR(record.keyFrameIntervalMs / 1000.0, longest, 0.0011) << c.keys;
        EXPECT_NEAR(record.keyFrameIntervalMs / 1000.0, c.longest, 0.0011) << c.keys;
    }
}

// Where each track starts, as ffprobe's start_time says: B-frames put the
// first picture after its decoding time, and audio can start late.
TEST(StartTimes, AgreeWithFfprobe)
{
    const struct
    {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"B-frames and AAC",
         {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=2", "-f", "lavfi", "-i",
          "sine=r=44100:d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"}},
        {"audio half a second late",
         {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=2", "-itsoffset", "0.5", "-f",
          "lavfi", "-i", "sine=r=22050:d=2", "-c:v", "flv", "-c:a", "libmp3lame"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string file = dir.File("s.flv");
        std::vector<std::string> args = c.args;
        args.push_back(file);
        auto made = RunFfmpeg(args);
        ASSERT_TRUE(made.ok()) << made.err;
        const flv::FlvInfo record = Facts(file).record;
        ASSERT_TRUE(record.videoStartMs && record.audioStartMs) << c.name;
        EXPECT_NEAR(double(*record.videoStartMs),
                    std::stod(ProbeStream(file, "v:0")["start_time"]) * 1000, 0.5)
            << c.name;
        EXPECT_NEAR(double(*record.audioStartMs),
                    std::stod(ProbeStream(file, "a:0")["start_time"]) * 1000, 0.5)
            << c.name;
    }
}

// The tracks' bytes: every tag's DataSize, so ffprobe's packets and the one
// header byte FLV puts before each (Sorenson video, MP3 audio).
TEST(TrackBytes, AreThePacketsAndTheirHeaderBytes)
{
    TempDir dir;
    const std::string file = dir.File("b.flv");
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:d=2", "-f", "lavfi",
                           "-i", "sine=r=22050:d=2", "-c:v", "flv", "-c:a", "libmp3lame", file})
                    .ok());
    auto total = [&](const char* stream) {
        std::int64_t bytes = 0;
        for (const Packet& p : ProbePackets(file, stream))
            bytes += p.size + 1;
        return bytes;
    };
    const flv::FlvInfo record = Facts(file).record;
    EXPECT_EQ(record.videoBytes, total("v:0"));
    EXPECT_EQ(record.audioBytes, total("a:0"));
    EXPECT_EQ(record.videoProfile, ""); // Sorenson tells none
    EXPECT_EQ(record.displayAspect, "4:3");
}

} // namespace
