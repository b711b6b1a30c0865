#include "FlvTags.h"
#include "MediaProbe.h"

#include "flv/jobs/AudioExtraction.h"
#include "flv/media/MediaJobs.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using mediatest::Probe;
using mediatest::Probed;
using testsupport::DecodedAudioSeconds;
using testsupport::FlvWriter;
using testsupport::FolderNames;
using testsupport::MakeToneClip;
using testsupport::ReadFileBytes;
using testsupport::RunFfmpeg;
using testsupport::TempDir;

namespace {

// Two seconds of a tone in FLV with a little Sorenson video beside it.
std::string MakeSource(const TempDir& dir, const std::string& name,
                       const std::vector<std::string>& audio, int sampleRate, int channels)
{
    std::string path = dir.File(name + ".flv");
    std::vector<std::string> options{"-c:v", "flv"};
    options.insert(options.end(), audio.begin(), audio.end());
    testsupport::FfmpegResult r =
        MakeToneClip(path, "size=64x48:rate=10", sampleRate, channels, options);
    EXPECT_TRUE(r.ok()) << r.err;
    return path;
}

struct Row
{
    const char* name;
    std::vector<std::string> audio; // ffmpeg's audio options
    int rate;
    int channels;
    const char* ext;     // "" for the default
    const char* written; // the extension the output gets
    const char* codec;   // as ffprobe names the output's
    int packetFactor;    // output packets for each FLV audio packet, 0 unrelated
    // The decoder that reads the source right: ffmpeg's own Speex decoder
    // takes one frame from each packet of an FLV, which tells it no more.
    const char* sourceDecoder = "";
};

const Row kRows[] = {
    {"mp3", {"-c:a", "libmp3lame"}, 22050, 1, "", "mp3", "mp3", 1},
    {"aac_m4a", {"-c:a", "aac"}, 44100, 2, "", "m4a", "aac", 1},
    {"aac_adts", {"-c:a", "aac"}, 44100, 2, "aac", "aac", "aac", 1},
    {"pcm16", {"-c:a", "pcm_s16le"}, 44100, 2, "", "wav", "pcm_s16le", 0},
    {"pcm8", {"-c:a", "pcm_u8"}, 11025, 1, "WAV", "WAV", "pcm_u8", 0},
    {"speex", {"-c:a", "libspeex"}, 16000, 1, "", "ogg", "speex", 1, "libspeex"},
    {"speex3",
     {"-c:a", "libspeex", "-frames_per_packet", "3"},
     16000,
     1,
     "spx",
     "spx",
     "speex",
     0,
     "libspeex"},
    {"adpcm", {"-c:a", "adpcm_swf"}, 22050, 2, "", "wav", "pcm_s16le", 0},
    {"adpcm_flac", {"-c:a", "adpcm_swf"}, 11025, 1, "flac", "flac", "flac", 0},
    {"nelly", {"-c:a", "nellymoser"}, 22050, 1, "flac", "flac", "flac", 0},
    {"nelly8k", {"-c:a", "nellymoser"}, 8000, 1, "", "wav", "pcm_s16le", 0},
    {"nelly16k", {"-c:a", "nellymoser"}, 16000, 1, "", "wav", "pcm_s16le", 0},
};

class ExtractAudioRow : public ::testing::TestWithParam<Row>
{
};

TEST_P(ExtractAudioRow, WritesAFilePlayersOpen)
{
    const Row& row = GetParam();
    TempDir dir;
    std::string source = MakeSource(dir, row.name, row.audio, row.rate, row.channels);
    std::string out = *row.ext ? dir.File(std::string("out.") + row.ext) : "";
    flv::JobResult r = flv::media::ExtractAudio(source, out);
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    std::string expected = *row.ext ? out : dir.File(std::string(row.name) + "." + row.written);
    EXPECT_EQ(r.outputPath, expected);

    Probed in = Probe(source), got = Probe(expected);
    ASSERT_TRUE(got.ok) << expected;
    ASSERT_EQ(got.streams.size(), 1u);
    EXPECT_EQ(got.streams[0].codec, row.codec);
    EXPECT_EQ(got.streams[0].sampleRate, row.rate);
    EXPECT_EQ(got.streams[0].channels, row.channels);
    if (row.packetFactor > 0) {
        EXPECT_EQ(got.streams[0].packets, in.Stream("audio").packets * row.packetFactor);
    }
    // The output read by the default decoders, as players read it.
    double want = mediatest::DecodedSeconds(source, row.sourceDecoder),
           have = DecodedAudioSeconds(expected);
    EXPECT_GT(want, 1.9);
    EXPECT_NEAR(have, want, want * 0.01);
    // Nothing but the source and the output: no temporary file left.
    EXPECT_EQ(FolderNames(dir.path()).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Formats, ExtractAudioRow, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

TEST(ExtractAudio, Mp3IsTheSameBytesAsExtractMp3)
{
    TempDir dir;
    std::string source = MakeSource(dir, "clip", {"-c:a", "libmp3lame"}, 44100, 2);
    ASSERT_TRUE(flv::media::ExtractAudio(source, dir.File("a.mp3")).ok());
    ASSERT_TRUE(flv::ExtractMp3(source, dir.File("b.mp3")).ok());
    std::string a = ReadFileBytes(dir.File("a.mp3"));
    EXPECT_GT(a.size(), 10000u);
    EXPECT_EQ(a, ReadFileBytes(dir.File("b.mp3")));
}

// G.711 is not written to FLV by ffmpeg: its bytes, 20 ms a tag, in code.
TEST(ExtractAudio, G711BecomesWavWithItsFormatTag)
{
    TempDir dir;
    const struct
    {
        std::uint8_t soundFormat;
        const char* raw;
        const char* codec;
        int channels;
    } cases[] = {{7, "alaw", "pcm_alaw", 1}, {8, "mulaw", "pcm_mulaw", 2}};
    for (const auto& c : cases) {
        std::string raw = dir.File(std::string(c.raw) + ".raw");
        ASSERT_TRUE(
            RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=300:sample_rate=8000:duration=2", "-ac",
                       std::to_string(c.channels), "-f", c.raw, raw})
                .ok());
        std::string bytes = ReadFileBytes(raw);
        ASSERT_EQ(bytes.size(), 16000u * c.channels);
        FlvWriter w;
        const std::size_t perTag = 160 * c.channels;
        const std::uint8_t header =
            static_cast<std::uint8_t>(c.soundFormat << 4 | 0x06 | (c.channels - 1));
        for (std::size_t at = 0; at < bytes.size(); at += perTag)
            w.Audio(static_cast<std::uint32_t>(at / perTag * 20), header,
                    FlvWriter::Bytes(bytes.begin() + at, bytes.begin() + at + perTag));
        std::string flvPath = dir.File(std::string(c.raw) + ".flv");
        ASSERT_TRUE(w.WriteFile(flvPath));

        flv::JobResult r = flv::media::ExtractAudio(flvPath, "");
        ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
        Probed got = Probe(r.outputPath);
        ASSERT_EQ(got.streams.size(), 1u);
        EXPECT_EQ(got.streams[0].codec, c.codec);
        EXPECT_EQ(got.streams[0].sampleRate, 8000);
        EXPECT_EQ(got.streams[0].channels, c.channels);
        EXPECT_NEAR(DecodedAudioSeconds(r.outputPath), 2.0, 0.02);
        // Bytes as they are, behind the header.
        std::string wav = ReadFileBytes(r.outputPath);
        ASSERT_GT(wav.size(), bytes.size());
        EXPECT_EQ(wav.substr(wav.size() - bytes.size()), bytes);
    }
}

// The first format's stretch is written, and what follows is named.
TEST(ExtractAudio, AFormatChangeKeepsTheFirstStretch)
{
    TempDir dir;
    std::string mp3 = MakeSource(dir, "mp3", {"-c:a", "libmp3lame"}, 44100, 1);
    std::string aac = MakeSource(dir, "aac", {"-c:a", "aac"}, 44100, 1);
    FlvWriter w;
    mediatest::AppendTags(w, mediatest::ReadFlvTags(mp3));
    mediatest::AppendTags(w, mediatest::ReadFlvTags(aac), 2100);
    std::string mixed = dir.File("mixed.flv");
    ASSERT_TRUE(w.WriteFile(mixed));

    for (const char* ext : {"mp3", "mkv"}) {
        std::string out = dir.File(std::string("mixed.") + ext);
        flv::JobResult r = std::string(ext) == "mp3" ? flv::media::ExtractAudio(mixed, out)
                                                     : flv::media::Remux(mixed, out);
        ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
        ASSERT_FALSE(r.notes.empty()) << ext;
        EXPECT_NE(r.notes.back().find("audio changes from MP3 to AAC at 2.1"), std::string::npos)
            << r.notes.back();
        EXPECT_NE(r.notes.back().find("left out"), std::string::npos);
        EXPECT_NEAR(DecodedAudioSeconds(out), DecodedAudioSeconds(mp3), 0.03) << ext;
    }
}

TEST(ExtractAudio, ACutFileIsReadUpToTheCut)
{
    TempDir dir;
    for (const char* codec : {"aac", "libspeex", "pcm_s16le"}) {
        std::string source = MakeSource(dir, codec, {"-c:a", codec},
                                        std::string(codec) == "libspeex" ? 16000 : 22050, 1);
        // Cut the file inside an audio tag two thirds of the way in.
        std::vector<mediatest::FlvTag> tags = mediatest::ReadFlvTags(source);
        FlvWriter w;
        std::size_t audio = 0;
        for (const auto& t : tags)
            audio += t.type == 8;
        std::size_t seen = 0;
        for (const auto& t : tags) {
            w.Tag(t.type, t.timestamp, t.body);
            if (t.type == 8 && ++seen == audio * 2 / 3) {
                w.Truncate(4 + t.body.size() / 2);
                break;
            }
        }
        std::string cut = dir.File(std::string("cut-") + codec + ".flv");
        ASSERT_TRUE(w.WriteFile(cut));
        flv::JobResult r = flv::media::ExtractAudio(cut, "");
        ASSERT_TRUE(r.ok()) << codec << ": " << flv::ReasonText(r);
        double seconds = DecodedAudioSeconds(r.outputPath);
        EXPECT_NEAR(seconds, DecodedAudioSeconds(source) * 2 / 3, 0.1) << codec;
        bool decoded = false;
        EXPECT_EQ(mediatest::DecodeErrors(r.outputPath, decoded), "") << codec;
        EXPECT_TRUE(decoded);
        // Frames that stand alone are left out whole; PCM keeps its samples.
        if (std::string(codec) != "pcm_s16le") {
            EXPECT_NE(std::string(r.notes.empty() ? "" : r.notes.front()).find("cut short"),
                      std::string::npos);
        }
    }
}

TEST(ExtractAudio, Refusals)
{
    TempDir dir;
    std::string mp3 = MakeSource(dir, "clip", {"-c:a", "libmp3lame"}, 22050, 1);
    std::string before = ReadFileBytes(mp3);
    std::string device = dir.File("device.flv");
    ASSERT_TRUE(FlvWriter().Audio(0, 0xF2, {1, 2, 3}).Audio(20, 0xF2, {4, 5}).WriteFile(device));
    std::string reserved = dir.File("reserved.flv");
    ASSERT_TRUE(FlvWriter().Audio(0, 0x92, {1, 2, 3}).WriteFile(reserved));
    std::string video = dir.File("video.flv");
    ASSERT_TRUE(FlvWriter().Video(0, 0x12, {1, 2}).WriteFile(video));
    std::filesystem::create_hard_link(mp3, dir.File("link.mp3"));
    const struct
    {
        std::string in, out;
        flv::JobStatus status;
        std::string message;
    } cases[] = {
        {mp3, mp3, flv::JobStatus::SameFile, "output is the input"},
        {mp3, dir.File("link.mp3"), flv::JobStatus::SameFile, "output is the input"},
        {mp3, dir.File("x.wav"), flv::JobStatus::WrongContainer,
         "MP3 audio cannot be written as .wav: use .mp3"},
        {device, "", flv::JobStatus::UnsupportedFormat,
         "audio is Device-specific (SoundFormat 15), which no audio file format carries"},
        {reserved, "", flv::JobStatus::UnsupportedFormat,
         "audio is Unknown (SoundFormat 9), which no audio file format carries"},
        {video, "", flv::JobStatus::NoAudio, "no audio"},
        {dir.File("gone.flv"), "", flv::JobStatus::CannotOpenInput,
         "cannot open: No such file or directory"},
    };
    for (const auto& c : cases) {
        flv::JobResult r = flv::media::ExtractAudio(c.in, c.out);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_EQ(flv::ReasonText(r), c.message);
        EXPECT_EQ(flv::ReasonText(r).find('\n'), std::string::npos);
    }
    EXPECT_EQ(ReadFileBytes(mp3), before);
    EXPECT_EQ(FolderNames(dir.path()),
              (std::vector<std::string>{"clip.flv", "device.flv", "link.mp3", "reserved.flv",
                                        "video.flv"}));
}

} // namespace
