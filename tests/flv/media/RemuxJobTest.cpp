#include "FlvTags.h"
#include "MediaProbe.h"

#include "flv/media/MediaJobs.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <functional>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

using mediatest::Probe;
using mediatest::Probed;
using mediatest::ProbedStream;
using testsupport::FlvWriter;
using testsupport::MakeToneClip;
using testsupport::ReadFileBytes;
using testsupport::TempDir;

namespace {

std::size_t FileCount(const std::string& dir)
{
    return testsupport::FolderNames(dir).size();
}

// Two seconds of a moving picture and a tone, in FLV unless the name says
// otherwise (an MP4 for the codecs ffmpeg does not put in FLV).
std::string Make(const TempDir& dir, const std::string& name, const std::vector<std::string>& video,
                 const std::vector<std::string>& audio, int sampleRate = 22050)
{
    std::string path = dir.File(name);
    std::vector<std::string> options = video;
    options.insert(options.end(), audio.begin(), audio.end());
    testsupport::FfmpegResult r =
        MakeToneClip(path, "size=160x120:rate=25", sampleRate, 1, options);
    EXPECT_TRUE(r.ok()) << r.err;
    return path;
}

struct Row
{
    const char* name;
    std::vector<std::string> video;
    std::vector<std::string> audio;
    int sampleRate;
    const char* container;
    const char* videoOut; // as ffprobe names the output's codecs
    const char* audioOut;
    bool videoCopied;
    bool audioCopied;
    const char* note; // a part of the note saying what was decoded, "" none
    // Output audio packets for each FLV one: Speex tags become a packet a
    // frame (the source below has two in each).
    int audioPacketFactor = 1;
};

const std::vector<std::string> kX264{"-c:v", "libx264", "-preset", "ultrafast",
                                     "-g",   "25",      "-bf",     "2"};

const Row kRows[] = {
    {"flv1_mp3",
     {"-c:v", "flv"},
     {"-c:a", "libmp3lame"},
     22050,
     "mkv",
     "flv1",
     "mp3",
     true,
     true,
     ""},
    {"h264_aac_mp4", kX264, {"-c:a", "aac"}, 44100, "mp4", "h264", "aac", true, true, ""},
    {"h264_aac_mkv", kX264, {"-c:a", "aac"}, 44100, "mkv", "h264", "aac", true, true, ""},
    {"h264_mp3_mp4", kX264, {"-c:a", "libmp3lame"}, 44100, "mp4", "h264", "mp3", true, true, ""},
    {"flashsv_adpcm",
     {"-c:v", "flashsv"},
     {"-c:a", "adpcm_swf"},
     22050,
     "mkv",
     "flashsv",
     "flac",
     true,
     false,
     "ADPCM audio decoded to FLAC"},
    {"flashsv2_mp3",
     {"-c:v", "flashsv2"},
     {"-c:a", "libmp3lame"},
     22050,
     "mkv",
     "flashsv",
     "mp3",
     false,
     true,
     "Screen video V2 video decoded and stored as Screen video, without loss"},
    {"h264_nelly",
     kX264,
     {"-c:a", "nellymoser"},
     22050,
     "mkv",
     "h264",
     "flac",
     true,
     false,
     "Nellymoser audio decoded to FLAC"},
    {"flv1_speex",
     {"-c:v", "flv"},
     {"-c:a", "libspeex", "-frames_per_packet", "2"},
     16000,
     "mkv",
     "flv1",
     "speex",
     true,
     true,
     "",
     2},
    {"flv1_pcm",
     {"-c:v", "flv"},
     {"-c:a", "pcm_s16le"},
     22050,
     "mkv",
     "flv1",
     "pcm_s16le",
     true,
     true,
     ""},
};

void ExpectSameStream(const ProbedStream& in, const ProbedStream& out, const char* what,
                      int factor = 1)
{
    EXPECT_EQ(out.packets, in.packets * factor) << what;
    EXPECT_EQ(out.keyPackets, in.keyPackets * factor) << what;
    EXPECT_EQ(out.width, in.width) << what;
    EXPECT_EQ(out.height, in.height) << what;
    EXPECT_EQ(out.sampleRate, in.sampleRate) << what;
    EXPECT_EQ(out.channels, in.channels) << what;
}

void ExpectPlays(const std::string& out)
{
    bool decoded = false;
    EXPECT_EQ(mediatest::DecodeErrors(out, decoded), "") << out;
    EXPECT_TRUE(decoded) << out;
    EXPECT_TRUE(mediatest::PlaysToEnd(out)) << out;
}

class RemuxRow : public ::testing::TestWithParam<Row>
{
};

TEST_P(RemuxRow, CopiesEveryPacket)
{
    const Row& row = GetParam();
    TempDir dir;
    std::string source =
        Make(dir, std::string(row.name) + ".flv", row.video, row.audio, row.sampleRate);
    std::string out = dir.File(std::string("out.") + row.container);
    flv::JobResult r = flv::media::Remux(source, out);
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    bool noted = false;
    for (const std::string& n : r.notes)
        noted |= *row.note && n.find(row.note) != std::string::npos;
    EXPECT_EQ(noted, *row.note != 0) << (r.notes.empty() ? "" : r.notes.front());

    Probed in = Probe(source), got = Probe(out);
    ASSERT_EQ(got.streams.size(), 2u);
    EXPECT_EQ(got.Stream("video").codec, row.videoOut);
    EXPECT_EQ(got.Stream("audio").codec, row.audioOut);
    if (row.videoCopied)
        ExpectSameStream(in.Stream("video"), got.Stream("video"), "video");
    else
        EXPECT_EQ(got.Stream("video").packets, in.Stream("video").packets);
    if (row.audioCopied)
        ExpectSameStream(in.Stream("audio"), got.Stream("audio"), "audio", row.audioPacketFactor);
    // Within a frame: the containers measure from different ends.
    EXPECT_NEAR(got.duration, in.duration, std::max(in.duration * 0.01, 0.05));
    ExpectPlays(out);
    EXPECT_EQ(FileCount(dir.path()), 2u);
}

INSTANTIATE_TEST_SUITE_P(Codecs, RemuxRow, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

// HEVC and AV1 reach FLV in the enhanced video header (and HEVC also as
// CodecID 12); ffmpeg here writes neither, so the FLV is made from its MP4.
struct EnhancedRow
{
    const char* name;
    std::vector<std::string> video;
    mediatest::VideoHeaderStyle style;
    const char* container;
    const char* codec;
};

const EnhancedRow kEnhancedRows[] = {
    {"hevc",
     {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=none", "-g", "25",
      "-bf", "2"},
     mediatest::VideoHeaderStyle::Enhanced,
     "mp4",
     "hevc"},
    {"hevc12",
     {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=none", "-g", "25"},
     mediatest::VideoHeaderStyle::LegacyHevc,
     "mkv",
     "hevc"},
    {"av1",
     {"-c:v", "libaom-av1", "-cpu-used", "8", "-usage", "realtime", "-g", "25"},
     mediatest::VideoHeaderStyle::Enhanced,
     "mp4",
     "av1"},
};

class RemuxEnhanced : public ::testing::TestWithParam<EnhancedRow>
{
};

TEST_P(RemuxEnhanced, CopiesEveryPacket)
{
    const EnhancedRow& c = GetParam();
    TempDir dir;
    std::string mp4 = Make(dir, std::string(c.name) + ".mp4", c.video, {"-c:a", "aac"}, 44100);
    std::string flvPath = dir.File(std::string(c.name) + ".flv");
    ASSERT_TRUE(mediatest::FlvFromMp4(mp4, flvPath, c.style));
    std::string out = dir.File(std::string("out.") + c.container);
    flv::JobResult r = flv::media::Remux(flvPath, out);
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    EXPECT_TRUE(r.notes.empty()) << r.notes.front();
    Probed in = Probe(mp4), got = Probe(out);
    ASSERT_EQ(got.streams.size(), 2u);
    EXPECT_EQ(got.Stream("video").codec, c.codec);
    ExpectSameStream(in.Stream("video"), got.Stream("video"), "video");
    ExpectSameStream(in.Stream("audio"), got.Stream("audio"), "audio");
    EXPECT_EQ(mediatest::VideoTimeSteps(out), mediatest::VideoTimeSteps(mp4));
    ExpectPlays(out);
}

INSTANTIATE_TEST_SUITE_P(Headers, RemuxEnhanced, ::testing::ValuesIn(kEnhancedRows),
                         [](const ::testing::TestParamInfo<EnhancedRow>& info) {
                             return std::string(info.param.name);
                         });

// Damaged AV1: the configuration record spoiled, cut or gone, or every
// picture spoiled. Whatever the copy makes of it, it says done only of a
// file that reads back with streams, and leaves nothing otherwise.
TEST(Remux, DamagedAv1IsDoneOnlyWhenTheCopyReadsBack)
{
    TempDir dir;
    const EnhancedRow& av1 = kEnhancedRows[2];
    std::string mp4 = Make(dir, "av1.mp4", av1.video, {"-c:a", "aac"}, 44100);
    std::string whole = dir.File("av1.flv");
    ASSERT_TRUE(mediatest::FlvFromMp4(mp4, whole, av1.style));
    const std::vector<mediatest::FlvTag> tags = mediatest::ReadFlvTags(whole);
    struct Damage
    {
        const char* name;
        std::function<void(std::vector<mediatest::FlvTag>&)> spoil;
    };
    auto videoTags = [](std::vector<mediatest::FlvTag>& t) {
        std::vector<mediatest::FlvTag*> v;
        for (auto& tag : t)
            if (tag.type == 9)
                v.push_back(&tag);
        return v;
    };
    std::vector<Damage> damages = {
        {"configuration zeroed",
         [&](auto& t) {
             auto v = videoTags(t);
             std::fill(v[0]->body.begin() + 5, v[0]->body.end(), 0);
         }},
        {"configuration cut",
         [&](auto& t) {
             auto v = videoTags(t);
             v[0]->body.resize(6);
         }},
        {"no configuration",
         [&](auto& t) {
             auto v = videoTags(t);
             v[0]->body.resize(5);
         }},
        {"pictures zeroed",
         [&](auto& t) {
             for (auto* tag : videoTags(t))
                 if (tag != videoTags(t)[0])
                     std::fill(tag->body.begin() + 5, tag->body.end(), 0xFF);
         }},
    };
    // Bytes changed here and there in the pictures: the muxer ends some of
    // these without error and without the moov that makes an MP4.
    for (unsigned seed = 0; seed < 20; ++seed)
        damages.push_back({"bytes changed in the pictures", [&, seed](auto& t) {
                               std::mt19937 rng(seed);
                               auto v = videoTags(t);
                               for (int k = 10 + int(rng() % 50); k > 0; --k) {
                                   auto& body = v[1 + rng() % (v.size() - 1)]->body;
                                   if (body.size() > 5)
                                       body[5 + rng() % (body.size() - 5)] ^= 1 + rng() % 255;
                               }
                           }});
    for (const Damage& d : damages) {
        std::vector<mediatest::FlvTag> spoiled = tags;
        d.spoil(spoiled);
        FlvWriter w;
        mediatest::AppendTags(w, spoiled);
        const std::string in = dir.File("damaged.flv");
        ASSERT_TRUE(w.WriteFile(in));
        for (const char* ext : {"mp4", "mkv"}) {
            const std::string out = dir.File(std::string("damaged.") + ext);
            std::filesystem::remove(out);
            flv::JobResult r = flv::media::Remux(in, out);
            if (!r.ok()) {
                EXPECT_FALSE(std::filesystem::exists(out)) << d.name << " " << ext;
                continue;
            }
            Probed got = Probe(out);
            EXPECT_TRUE(got.ok) << d.name << " " << ext;
            EXPECT_FALSE(got.streams.empty()) << d.name << " " << ext;
        }
    }
}

// B-frames: each picture keeps its presentation time through the copy.
TEST(Remux, CompositionOffsetsSurvive)
{
    TempDir dir;
    std::string source = Make(dir, "b.flv", kX264, {"-an"});
    for (const char* ext : {"mp4", "mkv"}) {
        std::string out = dir.File(std::string("b.") + ext);
        ASSERT_TRUE(flv::media::Remux(source, out).ok());
        std::vector<long> want = mediatest::VideoTimeSteps(source);
        EXPECT_EQ(want.size(), 50u);
        EXPECT_EQ(mediatest::VideoTimeSteps(out), want) << ext;
    }
}

// The video packets' decoding times and the last one's length, in ms, as
// ffprobe reads them.
struct VideoPackets
{
    std::vector<double> dts;
    double lastDuration = -1;
};

VideoPackets ReadVideoPackets(const std::string& file)
{
    testsupport::ProcessResult r =
        testsupport::RunProcess({"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                                 "packet=dts_time,duration_time", "-of", "csv=p=0", file});
    VideoPackets p;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        p.dts.push_back(std::atof(line.c_str()) * 1000);
        p.lastDuration = std::atof(line.c_str() + comma + 1) * 1000;
    }
    return p;
}

// The last picture of an MP4 lasts a frame at the track's rate, (last -
// first) / (frames - 1), as the file's duration counts it; the step before
// it is not that where it is short (a picture that follows closely) or
// where the rate is no whole number of milliseconds.
TEST(Remux, TheLastPictureLastsAFrameAtTheTracksRate)
{
    const struct
    {
        const char* name;
        const char* rate;
        std::vector<std::string> options;
    } cases[] = {
        {"25 a second", "25", {}},
        {"30 a second", "30", {}},
        // The last picture 10 ms after the one before.
        {"the last close behind",
         "25",
         {"-vf", "setpts='(N*0.04-eq(N,49)*0.03)/TB'", "-fps_mode", "passthrough"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.File("in.flv"), out = dir.File("out.mp4");
        std::vector<std::string> args{
            "-f",   "lavfi",   "-i",  std::string("testsrc=size=160x120:d=2:rate=") + c.rate,
            "-c:v", "libx264", "-bf", "0"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"-an", in});
        ASSERT_TRUE(testsupport::RunFfmpeg(args).ok());
        std::filesystem::remove(out);
        ASSERT_TRUE(flv::media::Remux(in, out).ok());
        const VideoPackets flv = ReadVideoPackets(in), mp4 = ReadVideoPackets(out);
        ASSERT_GE(flv.dts.size(), 40u);
        ASSERT_EQ(mp4.dts.size(), flv.dts.size());
        const double frame = (flv.dts.back() - flv.dts.front()) / double(flv.dts.size() - 1);
        // Within the MP4's time scale.
        EXPECT_NEAR(mp4.lastDuration, frame, 0.1);
    }
}

TEST(Remux, ACutFileIsCopiedUpToTheCut)
{
    TempDir dir;
    std::string source = Make(dir, "whole.flv", kX264, {"-c:a", "aac"}, 44100);
    std::vector<mediatest::FlvTag> tags = mediatest::ReadFlvTags(source);
    FlvWriter w;
    long frames = 0;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const auto& t = tags[i];
        w.Tag(t.type, t.timestamp, t.body);
        if (t.type == 9 && t.body.size() > 1 && t.body[1] == 1 && ++frames == 30) {
            w.Truncate(4 + t.body.size() / 3); // inside the 30th picture
            break;
        }
    }
    std::string cut = dir.File("cut.flv");
    ASSERT_TRUE(w.WriteFile(cut));
    std::string out = dir.File("cut.mp4");
    flv::JobResult r = flv::media::Remux(cut, out);
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    ASSERT_FALSE(r.notes.empty());
    EXPECT_NE(r.notes.back().find("the last video frame is cut short"), std::string::npos)
        << r.notes.back();
    Probed got = Probe(out);
    EXPECT_EQ(got.Stream("video").packets, 29);
    ExpectPlays(out);
}

TEST(Remux, ProgressRunsToTheEndAndCancelLeavesNothing)
{
    TempDir dir;
    std::string source = Make(dir, "p.flv", kX264, {"-c:a", "aac"}, 44100);
    std::vector<std::uint64_t> seen;
    std::uint64_t total = 0;
    flv::JobControl control;
    control.progress = [&](std::uint64_t done, std::uint64_t all) {
        seen.push_back(done);
        total = all;
    };
    ASSERT_TRUE(flv::media::Remux(source, dir.File("p.mp4"), control).ok());
    ASSERT_GT(seen.size(), 10u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), total);
    EXPECT_EQ(total, std::filesystem::file_size(source));

    // Cancelled from the progress callback (the player sets the flag from
    // another thread; the job looks at it between packets).
    for (const char* out : {"c.mp4", "c.mkv", "c.m4a"}) {
        std::atomic<bool> cancel{false};
        int calls = 0;
        flv::JobControl stop;
        stop.cancel = &cancel;
        stop.progress = [&](std::uint64_t, std::uint64_t) {
            if (++calls == 5)
                cancel = true;
        };
        std::string path = dir.File(out);
        flv::JobResult r = std::string(out) == "c.m4a"
                               ? flv::media::ExtractAudio(source, path, stop)
                               : flv::media::Remux(source, path, stop);
        EXPECT_EQ(r.status, flv::JobStatus::Cancelled) << out;
        EXPECT_FALSE(std::filesystem::exists(path)) << out;
    }
    EXPECT_EQ(FileCount(dir.path()), 2u);
}

// A cancel that comes once every packet is copied, while the container is
// being finished, leaves the file the copy was to replace as it was.
TEST(Remux, ACancelAsTheCopyEndsKeepsTheFileItWouldReplace)
{
    TempDir dir;
    const std::string source = Make(dir, "e.flv", kX264, {"-c:a", "aac"}, 44100);
    for (const char* out : {"e.mp4", "e.mkv"}) {
        const std::string path = dir.File(out);
        std::ofstream(path) << "precious";
        std::atomic<bool> cancel{false};
        flv::JobControl control;
        control.cancel = &cancel;
        control.progress = [&](std::uint64_t done, std::uint64_t total) {
            if (done == total)
                cancel = true;
        };
        const flv::JobResult r = flv::media::Remux(source, path, control);
        EXPECT_EQ(r.status, flv::JobStatus::Cancelled) << out;
        EXPECT_EQ(ReadFileBytes(path), "precious") << out;
    }
    EXPECT_EQ(FileCount(dir.path()), 3u);
}

// The player cancels from its window's thread while the job runs on another:
// whenever the flag comes, the output is whole or absent.
TEST(Remux, CancelFromAnotherThreadAtAnyMoment)
{
    TempDir dir;
    FlvWriter w;
    for (std::uint32_t i = 0; i < 200000; ++i)
        w.Audio(i * 2, 0x3E, FlvWriter::Pattern(44, static_cast<std::uint8_t>(i)));
    std::string in = dir.File("long.flv");
    ASSERT_TRUE(w.WriteFile(in));
    int cancelled = 0;
    for (int round = 0; round < 10; ++round) {
        std::string out = dir.File("long.mkv");
        std::atomic<bool> cancel{false};
        flv::JobControl control;
        control.cancel = &cancel;
        std::thread stopper([&cancel, round] {
            std::this_thread::sleep_for(std::chrono::milliseconds(8 * round));
            cancel = true;
        });
        flv::JobResult r = flv::media::Remux(in, out, control);
        stopper.join();
        if (r.ok()) {
            EXPECT_EQ(Probe(out).Stream("audio").packets, 200000) << round;
            std::filesystem::remove(out);
        } else {
            ++cancelled;
            EXPECT_EQ(r.status, flv::JobStatus::Cancelled) << flv::ReasonText(r);
        }
        EXPECT_EQ(FileCount(dir.path()), 1u) << round;
    }
    EXPECT_GT(cancelled, 0);
}

TEST(Remux, Refusals)
{
    TempDir dir;
    std::string sorenson = Make(dir, "s.flv", {"-c:v", "flv"}, {"-c:a", "libmp3lame"});
    std::string speex = Make(dir, "x.flv", kX264, {"-c:a", "libspeex"}, 16000);
    std::string nelly = Make(dir, "n.flv", kX264, {"-c:a", "nellymoser"});
    std::string screen = Make(dir, "v.flv", {"-c:v", "flashsv"}, {"-an"});
    std::filesystem::create_hard_link(sorenson, dir.File("link.mkv"));
    std::string nothing = dir.File("empty.flv");
    ASSERT_TRUE(FlvWriter().Script(0).WriteFile(nothing));
    const struct
    {
        std::string in, out;
        flv::JobStatus status;
        std::string message;
    } cases[] = {
        {sorenson, dir.File("o.mp4"), flv::JobStatus::WrongContainer,
         "MP4 cannot carry Sorenson H.263 video: use .mkv"},
        {speex, dir.File("o.mp4"), flv::JobStatus::WrongContainer,
         "MP4 cannot carry Speex audio: use .mkv"},
        {nelly, dir.File("o.mp4"), flv::JobStatus::WrongContainer,
         "MP4 cannot carry Nellymoser audio, even decoded: use .mkv"},
        {screen, dir.File("o.mp4"), flv::JobStatus::WrongContainer,
         "MP4 cannot carry Screen video: use .mkv"},
        {sorenson, dir.File("o.avi"), flv::JobStatus::WrongContainer,
         "the output's name must end in .mp4 or .mkv"},
        {sorenson, dir.File("link.mkv"), flv::JobStatus::SameFile, "output is the input"},
        {nothing, dir.File("o.mkv"), flv::JobStatus::NothingToCopy, "no audio or video"},
    };
    for (const auto& c : cases) {
        flv::JobResult r = flv::media::Remux(c.in, c.out);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_EQ(flv::ReasonText(r), c.message);
    }
    EXPECT_EQ(FileCount(dir.path()), 6u);

    std::vector<std::string> extensions;
    ASSERT_TRUE(flv::media::RemuxExtensions(sorenson, extensions).ok());
    EXPECT_EQ(extensions, (std::vector<std::string>{"mkv"}));
    std::string h264 = Make(dir, "h.flv", kX264, {"-c:a", "aac"}, 44100);
    ASSERT_TRUE(flv::media::RemuxExtensions(h264, extensions).ok());
    EXPECT_EQ(extensions, (std::vector<std::string>{"mp4", "mkv"}));
}

// Audio no container takes, beside video: the audio is left out, and said so.
TEST(Remux, UnknownAudioIsLeftOutWithANote)
{
    TempDir dir;
    std::string source = Make(dir, "v.flv", {"-c:v", "flv"}, {"-an"});
    std::vector<mediatest::FlvTag> tags = mediatest::ReadFlvTags(source);
    FlvWriter w;
    for (const auto& t : tags) {
        w.Tag(t.type, t.timestamp, t.body);
        if (t.type == 9)
            w.Audio(t.timestamp, 0xF2, FlvWriter::Pattern(50));
    }
    std::string mixed = dir.File("mixed.flv");
    ASSERT_TRUE(w.WriteFile(mixed));
    flv::JobResult r = flv::media::Remux(mixed, dir.File("m.mkv"));
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0],
              "audio in Device-specific (SoundFormat 15) left out: no container carries it");
    Probed got = Probe(dir.File("m.mkv"));
    ASSERT_EQ(got.streams.size(), 1u);
    EXPECT_EQ(got.streams[0].packets, Probe(source).Stream("video").packets);
}

} // namespace
