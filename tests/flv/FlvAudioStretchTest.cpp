// The first format's stretch of an FLV file's audio and the FLV core's
// extract-audio rows, on files built in code: what is a format change, what
// the output holds, and what a cut file gives.
#include "flv/container/FlvAudioStretch.h"
#include "flv/audio/FlvAudioTargets.h"
#include "flv/audio/FlvAudioTrackReader.h"
#include "flv/io/FlvMemorySource.h"
#include "flv/jobs/AudioExtraction.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

using testsupport::FlvWriter;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using Bytes = FlvWriter::Bytes;

namespace {

struct Walk
{
    std::vector<std::uint32_t> timestamps; // of the packets in the stretch
    Bytes payloads;
    std::string note;
};

Walk WalkStretch(const FlvWriter& w)
{
    flv::FlvMemorySource source(w.bytes().data(), w.size());
    flv::FlvAudioTrackReader reader(source);
    EXPECT_TRUE(reader.Begin().accepted());
    Walk walk;
    flv::AudioPacket p;
    while (reader.Next(p)) {
        walk.timestamps.push_back(p.timestamp);
        Bytes b(p.present);
        b.resize(reader.ReadPayload(b.data(), b.size()));
        walk.payloads.insert(walk.payloads.end(), b.begin(), b.end());
    }
    reader.Finish();
    walk.note = reader.stretch().LeftOutNote();
    return walk;
}

TEST(FlvAudioStretch, WhatEndsTheFirstFormat)
{
    const Bytes a{1, 2}, b{3};
    const struct
    {
        const char* name;
        FlvWriter file;
        std::vector<std::uint32_t> kept;
        std::string note;
    } cases[] = {
        {"mp3 and 8 kHz mp3 are one codec",
         FlvWriter().Audio(0, 0x2F, a).Audio(20, 0xE2, b),
         {0, 20},
         ""},
        {"mp3 bits for rate and channels are advisory",
         FlvWriter().Audio(0, 0x2F, a).Audio(20, 0x22, b),
         {0, 20},
         ""},
        {"pcm rate change",
         FlvWriter().Audio(0, 0x3F, a).Audio(20, 0x3F, a).Audio(40, 0x3B, b).Audio(60, 0x3F, b),
         {0, 20},
         "audio changes from Linear PCM, 44100 Hz, 16-bit, stereo to Linear PCM, 22050 Hz, 16-bit, "
         "stereo at "
         "0.040 s: 2 audio tags up to 0.060 s left out"},
        {"codec change",
         FlvWriter().Audio(0, 0x2F, a).Video(10, 0x12, a).Audio(1500, 0xAF, {0, 0x12, 0x10}),
         {0},
         "audio changes from MP3 to AAC at 1.500 s: 1 audio tag up to 1.500 s left out"},
        {"aac repeats its header",
         FlvWriter()
             .Audio(0, 0xAF, {1, 9})          // a frame before any header
             .Audio(0, 0xAF, {0, 0x12, 0x10}) // the header
             .Audio(0, 0xAF, {1, 7})
             .Audio(23, 0xAF, {0, 0x12, 0x10}) // the same again
             .Audio(46, 0xAF, {1, 8}),
         {0, 46},
         ""},
        {"aac changes its header",
         FlvWriter()
             .Audio(0, 0xAF, {0, 0x12, 0x10})
             .Audio(0, 0xAF, {1, 7})
             .Audio(23, 0xAF, {0, 0x11, 0x88})
             .Audio(23, 0xAF, {1, 8}),
         {0},
         "audio changes from AAC to AAC with another AudioSpecificConfig at 0.023 s: 2 audio tags "
         "up to 0.023 s "
         "left out"},
        {"empty tags are nothing",
         FlvWriter().Tag(8, 0, {}).Audio(5, 0x2F).Audio(10, 0x2F, a),
         {10},
         ""},
    };
    for (const auto& c : cases) {
        Walk walk = WalkStretch(c.file);
        EXPECT_EQ(walk.timestamps, c.kept) << c.name;
        EXPECT_EQ(walk.note, c.note) << c.name;
    }
}

TEST(FlvAudioTargets, ContainerFollowsTheCodecOrTheName)
{
    const struct
    {
        unsigned format;
        const char* out;
        flv::TargetChoice choice;
        const char* ext;
    } cases[] = {
        {2, "", flv::TargetChoice::Chosen, "mp3"},
        {2, "/x/a.flv.out", flv::TargetChoice::Chosen, "mp3"}, // an unknown extension: the default
        {2, "a.wav", flv::TargetChoice::WrongExtension, ""},
        {10, "", flv::TargetChoice::Chosen, "m4a"},
        {10, "A.AAC", flv::TargetChoice::Chosen, "aac"},
        {3, "", flv::TargetChoice::Chosen, "wav"},
        {7, "b.ogg", flv::TargetChoice::WrongExtension, ""},
        {11, "c.spx", flv::TargetChoice::Chosen, "spx"},
        {5, "d.flac", flv::TargetChoice::Chosen, "flac"},
        {1, "", flv::TargetChoice::Chosen, "wav"},
        {15, "", flv::TargetChoice::NoWayOut, ""},
        {9, "x.mp3", flv::TargetChoice::NoWayOut, ""},
    };
    for (const auto& c : cases) {
        flv::AudioTarget t{};
        EXPECT_EQ(flv::ChooseAudioTarget(c.format, c.out, t), c.choice) << c.format << " " << c.out;
        if (c.choice == flv::TargetChoice::Chosen) {
            EXPECT_STREQ(t.extension, c.ext);
        }
    }
    EXPECT_EQ(flv::DescribeExtensions(10), ".m4a or .aac");
    EXPECT_EQ(flv::DescribeExtensions(4), ".wav or .flac");
    EXPECT_EQ(flv::LowerExtension("/a.b/c"), "");
    EXPECT_EQ(flv::LowerExtension("/a/.hidden"), "");
}

class TrackExtract : public ::testing::Test
{
protected:
    flv::JobResult Extract(const FlvWriter& w, const std::string& out)
    {
        std::string in = m_dir.File("in.flv");
        EXPECT_TRUE(w.WriteFile(in));
        flv::AudioPlan plan;
        std::string path = out.empty() || out == "-" ? out : m_dir.File(out);
        flv::JobResult planned = flv::PlanAudioExtraction(in, path, plan);
        if (!planned.ok())
            return planned;
        return flv::ExtractAudioTrack(in, plan, {});
    }
    TempDir m_dir;
};

TEST_F(TrackExtract, WavOfPcmIsTheBytesBehindTheHeader)
{
    // 8-bit mono at 11025 Hz; a file cut in the middle of its last tag.
    Bytes a = FlvWriter::Pattern(1001, 1), b = FlvWriter::Pattern(600, 2);
    FlvWriter w;
    w.Audio(0, 0x34, a).Audio(90, 0x34, b).Truncate(4 + 250);
    flv::JobResult r = Extract(w, "");
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    EXPECT_EQ(r.outputPath, m_dir.File("in.wav"));
    std::string wav = ReadFileBytes(r.outputPath);
    Bytes samples = a;
    samples.insert(samples.end(), b.begin(), b.begin() + 350);
    ASSERT_EQ(wav.size(), 44u + samples.size() + 1); // odd: one pad byte
    EXPECT_EQ(wav.substr(44, samples.size()), std::string(samples.begin(), samples.end()));
    EXPECT_EQ(static_cast<unsigned char>(wav[24]) | static_cast<unsigned char>(wav[25]) << 8,
              11025);
}

TEST_F(TrackExtract, SixteenBitStereoKeepsWholeSampleFrames)
{
    Bytes a = FlvWriter::Pattern(4000, 1);
    FlvWriter w;
    w.Audio(0, 0x3F, a).Truncate(4 + 1003); // 2997 bytes: 749 frames and a piece
    flv::JobResult r = Extract(w, "out.wav");
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    std::string wav = ReadFileBytes(m_dir.File("out.wav"));
    EXPECT_EQ(wav.size(), 44u + 749 * 4);
}

TEST_F(TrackExtract, AdtsFramesAndTheCutOneLeftOut)
{
    Bytes f1 = FlvWriter::Pattern(300, 1), f2 = FlvWriter::Pattern(200, 2);
    FlvWriter w;
    w.Audio(0, 0xAF, {0, 0x12, 0x10});
    Bytes t1{1}, t2{1};
    t1.insert(t1.end(), f1.begin(), f1.end());
    t2.insert(t2.end(), f2.begin(), f2.end());
    w.Audio(0, 0xAF, t1).Audio(23, 0xAF, t2).Audio(46, 0xAF, t1).Truncate(4 + 100);
    flv::JobResult r = Extract(w, "x.aac");
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0], "the last audio frame is cut short by the end of the file: left out");
    std::string aac = ReadFileBytes(m_dir.File("x.aac"));
    ASSERT_EQ(aac.size(), 7u + 300 + 7 + 200);
    EXPECT_EQ(aac.substr(7, 300), std::string(f1.begin(), f1.end()));
    EXPECT_EQ(static_cast<unsigned char>(aac[307]), 0xFF);
}

TEST_F(TrackExtract, RefusedBeforeAnythingIsWritten)
{
    const struct
    {
        FlvWriter file;
        const char* out;
        flv::JobStatus status;
        std::string message;
    } cases[] = {
        {FlvWriter().Audio(0, 0xAF, {0, 0x12, 0x00}).Audio(0, 0xAF, {1, 2}), "a.aac",
         flv::JobStatus::WrongContainer,
         "this AAC configuration cannot be written as .aac (ADTS): use .m4a"},
        {FlvWriter().Audio(0, 0xAF, {1, 2, 3}), "", flv::JobStatus::NoAudio,
         "AAC audio without its sequence header"},
        {FlvWriter().Audio(0, 0x1A, {1, 2, 3}), "-", flv::JobStatus::WrongContainer,
         "ADPCM audio is written only to a file (.wav or .flac)"},
        {FlvWriter(FlvWriter::Empty{}).Raw(FlvWriter::Pattern(30)), "", flv::JobStatus::NotFlv,
         "not FLV"},
    };
    for (const auto& c : cases) {
        flv::JobResult r = Extract(c.file, c.out);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_EQ(flv::ReasonText(r), c.message);
    }
    // Only the inputs were ever written.
    EXPECT_EQ(testsupport::FolderNames(m_dir.path()).size(), 1u);
}

} // namespace
