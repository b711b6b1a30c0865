// Real files from ffmpeg, one per codec that it can put in FLV: the names,
// rates and counts that the scan finds, and an extracted MP3 that decodes.
#include "flv/bitstream/FlvCodecs.h"
#include "flv/facts/FlvInfo.h"
#include "support/FfmpegFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

using testsupport::RunFfmpeg;
using testsupport::RunProcess;
using testsupport::TempDir;

namespace {

// Packets that ffprobe counts in the file's first stream of a kind.
int CountPackets(const std::string& file, const char* stream)
{
    auto r = RunProcess({"ffprobe", "-v", "error", "-select_streams", stream, "-count_packets",
                         "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", file});
    return r.exitCode == 0 ? std::atoi(r.out.c_str()) : -1;
}

// Where the media ends as ffprobe sees it: the latest end (time plus
// length) of a packet; its container duration when no packet has a length.
double MediaEndMs(const std::string& file)
{
    auto r = RunProcess({"ffprobe", "-v", "error", "-show_entries", "packet=pts_time,duration_time",
                         "-of", "csv=p=0", file});
    double end = 0;
    bool lengths = false;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        double at = std::stod(line.substr(0, comma));
        if (line.compare(comma + 1, 3, "N/A") != 0) {
            at += std::stod(line.substr(comma + 1));
            lengths = true;
        }
        end = std::max(end, at * 1000);
    }
    return lengths ? end : testsupport::ProbeDurationSeconds(file) * 1000;
}

struct AudioCase
{
    const char* name;
    std::vector<std::string> args;
    const char* codec;
    int sampleRate;
    int channels;
};

const AudioCase kAudio[] = {
    {"Mp3Stereo", {"-c:a", "libmp3lame", "-ar", "44100", "-ac", "2"}, "MP3", 44100, 2},
    {"Mp3Mono22k", {"-c:a", "libmp3lame", "-ar", "22050", "-ac", "1"}, "MP3", 22050, 1},
    {"Aac", {"-c:a", "aac", "-ar", "22050", "-ac", "1"}, "AAC", 22050, 1},
    {"AacStereo48k", {"-c:a", "aac", "-ar", "48000", "-ac", "2"}, "AAC", 48000, 2},
    {"Adpcm", {"-c:a", "adpcm_swf", "-ar", "11025", "-ac", "2"}, "ADPCM", 11025, 2},
    {"Nellymoser8k", {"-c:a", "nellymoser", "-ar", "8000", "-ac", "1"}, "Nellymoser", 8000, 1},
    {"Nellymoser16k", {"-c:a", "nellymoser", "-ar", "16000", "-ac", "1"}, "Nellymoser", 16000, 1},
    {"Nellymoser22k", {"-c:a", "nellymoser", "-ar", "22050", "-ac", "1"}, "Nellymoser", 22050, 1},
    {"Pcm", {"-c:a", "pcm_s16le", "-ar", "44100", "-ac", "2"}, "Linear PCM", 44100, 2},
    {"Speex", {"-c:a", "libspeex", "-ar", "16000", "-ac", "1"}, "Speex", 16000, 1},
};

class FfmpegAudio : public ::testing::TestWithParam<AudioCase>
{
};

TEST_P(FfmpegAudio, ScanFindsCodecRateAndChannels)
{
    const AudioCase& c = GetParam();
    TempDir dir;
    std::string file = dir.File("a.flv");
    std::vector<std::string> args{"-f", "lavfi", "-i", "sine=frequency=440:duration=3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-f", "flv", file});
    auto made = RunFfmpeg(args);
    ASSERT_TRUE(made.ok()) << made.err;

    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(file), 1);
    EXPECT_EQ(info.audioCodec, c.codec);
    EXPECT_EQ(info.sampleRate, c.sampleRate);
    EXPECT_EQ(info.channels, c.channels);
    // The end of the last packet: a 3 s tone and its encoder's padding.
    EXPECT_NEAR(info.durationMs, MediaEndMs(file), 1.5);
    EXPECT_GE(info.durationMs, 3000);
    EXPECT_GT(info.audioBitRate, 0);
    EXPECT_EQ(info.videoCodec, "");
    EXPECT_EQ(info.totalFrames, 0);
    EXPECT_EQ(flv::IsMp3AudioHeader(info.audioHeader), std::string(c.codec) == "MP3");
}

INSTANTIATE_TEST_SUITE_P(Flv, FfmpegAudio, ::testing::ValuesIn(kAudio),
                         [](const auto& info) { return std::string(info.param.name); });

struct VideoCase
{
    const char* name;
    const char* encoder;
    const char* codec;
    unsigned codecId;
};

const VideoCase kVideo[] = {
    {"SorensonH263", "flv", "Sorenson H.263", 2},
    {"H264", "libx264", "H.264/AVC", 7},
    {"ScreenVideo", "flashsv", "Screen video", 3},
    {"ScreenVideoV2", "flashsv2", "Screen video V2", 6},
};

class FfmpegVideo : public ::testing::TestWithParam<VideoCase>
{
};

TEST_P(FfmpegVideo, ScanFindsCodecFramesAndRates)
{
    const VideoCase& c = GetParam();
    TempDir dir;
    std::string file = dir.File("v.flv");
    auto made = RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=4", "-f",
                           "lavfi", "-i", "sine=frequency=440:duration=4", "-c:v", c.encoder,
                           "-c:a", "libmp3lame", "-ar", "44100", "-f", "flv", file});
    ASSERT_TRUE(made.ok()) << made.err;

    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(file), 1);
    EXPECT_EQ(info.videoCodec, c.codec);
    EXPECT_EQ(info.videoHeader & 0x0F, c.codecId);
    // Only pictures count: not H.264's sequence header and end of sequence.
    EXPECT_EQ(info.totalFrames, CountPackets(file, "v"));
    EXPECT_EQ(info.totalFrames, 100);
    EXPECT_NEAR(info.durationMs, MediaEndMs(file), 1.5);
    // From the pictures' own times: 99 steps from 0 to 3.96 s are 25.00 a
    // second, as ffprobe reads them.
    EXPECT_EQ(info.frameRate100, 2500);
    EXPECT_GT(info.videoBitRate, 0);
    EXPECT_EQ(info.audioCodec, "MP3");
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.channels, 1);
    // The rates come from the body sizes: compare with the file's length.
    std::int64_t bodies =
        (std::int64_t{info.videoBitRate} + info.audioBitRate) * info.durationMs / 8000;
    EXPECT_LE(bodies, info.fileSize);
    EXPECT_GT(bodies, info.fileSize * 8 / 10);
    // The size comes from the first picture's own header.
    EXPECT_EQ(info.width, 160);
    EXPECT_EQ(info.height, 120);
}

INSTANTIATE_TEST_SUITE_P(Flv, FfmpegVideo, ::testing::ValuesIn(kVideo),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FfmpegExtract, Mp3DecodesWithTheRightDuration)
{
    TempDir dir;
    std::string file = dir.File("clip.flv"), mp3 = dir.File("clip.mp3");
    auto made = RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=6", "-f",
                           "lavfi", "-i", "sine=frequency=440:duration=6", "-c:v", "flv", "-c:a",
                           "libmp3lame", "-b:a", "64k", "-ar", "22050", "-f", "flv", file});
    ASSERT_TRUE(made.ok()) << made.err;
    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(file), 1);
    ASSERT_EQ(info.ExtractAudio(mp3), 1);
    double decoded = testsupport::DecodedAudioSeconds(mp3);
    EXPECT_NEAR(decoded, 6.0, 6.0 * 0.05);
    // The copy is the MP3 stream itself: ffmpeg sees the same packets.
    EXPECT_EQ(CountPackets(mp3, "a"), CountPackets(file, "a"));
}

} // namespace
