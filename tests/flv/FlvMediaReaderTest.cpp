// The audio and video walk that remux copies from, on files built in code:
// legacy and enhanced video headers, composition offsets, sequence headers,
// VP6's adjustment byte, command frames and codec changes.
#include "flv/container/FlvMediaReader.h"
#include "flv/container/FlvAmf0Writer.h"
#include "flv/io/FlvMemorySource.h"
#include "support/FlvWriter.h"

#include <gtest/gtest.h>

#include <memory>

using testsupport::FlvWriter;
using Bytes = FlvWriter::Bytes;

namespace {

struct Got
{
    flv::MediaKind kind;
    std::uint32_t dts;
    std::int32_t cts;
    bool key;
    Bytes payload;
};

class MediaReader : public ::testing::Test
{
protected:
    std::vector<Got> Read(const FlvWriter& w)
    {
        m_writer = w;
        m_source = std::make_unique<flv::FlvMemorySource>(m_writer.bytes().data(), m_writer.size());
        m_reader = std::make_unique<flv::FlvMediaReader>(*m_source);
        EXPECT_TRUE(m_reader->Begin().accepted());
        std::vector<Got> got;
        flv::MediaPacket p;
        while (m_reader->Next(p)) {
            Got g{p.kind, p.dts, p.cts, p.key, Bytes(p.present)};
            g.payload.resize(m_reader->ReadPayload(g.payload.data(), g.payload.size()));
            got.push_back(g);
        }
        return got;
    }
    FlvWriter m_writer;
    std::unique_ptr<flv::FlvMemorySource> m_source;
    std::unique_ptr<flv::FlvMediaReader> m_reader;
};

TEST_F(MediaReader, LegacyAvcWithCompositionOffsets)
{
    std::vector<Got> got = Read(FlvWriter()
                                    .Video(0, 0x17, {0, 0, 0, 0, 0xA1, 0xA2})     // sequence header
                                    .Video(0, 0x17, {1, 0, 0, 80, 0xB1})          // key, +80 ms
                                    .Video(40, 0x27, {1, 0xFF, 0xFF, 0xD8, 0xB2}) // -40 ms
                                    .Video(80, 0x27, {2, 0, 0, 0})                // end of sequence
                                    .Audio(20, 0x2F, {0xC1}));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(m_reader->videoConfig(), (Bytes{0xA1, 0xA2}));
    EXPECT_EQ(m_reader->videoCodec().Name(), "H.264/AVC");
    EXPECT_EQ(got[0].kind, flv::MediaKind::Video);
    EXPECT_TRUE(got[0].key);
    EXPECT_EQ(got[0].cts, 80);
    EXPECT_EQ(got[0].payload, (Bytes{0xB1}));
    EXPECT_FALSE(got[1].key);
    EXPECT_EQ(got[1].cts, -40);
    EXPECT_EQ(got[1].dts, 40u);
    EXPECT_EQ(got[2].kind, flv::MediaKind::Audio);
    EXPECT_EQ(got[2].payload, (Bytes{0xC1}));
}

TEST_F(MediaReader, EnhancedHeaders)
{
    std::vector<Got> got =
        Read(FlvWriter()
                 .Video(0, 0x90, {'h', 'v', 'c', '1', 0xA1})           // SequenceStart
                 .Video(0, 0x91, {'h', 'v', 'c', '1', 0, 0, 40, 0xB1}) // CodedFrames, +40
                 .Video(40, 0xA3, {'h', 'v', 'c', '1', 0xB2})          // CodedFramesX
                 .Video(40, 0xA4, {'h', 'v', 'c', '1', 0xEE})          // Metadata
                 .Video(80, 0xA2, {'h', 'v', 'c', '1'}));              // SequenceEnd
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(m_reader->videoCodec().Name(), "HEVC");
    EXPECT_EQ(m_reader->videoConfig(), (Bytes{0xA1}));
    EXPECT_EQ(got[0].cts, 40);
    EXPECT_TRUE(got[0].key);
    EXPECT_EQ(got[0].payload, (Bytes{0xB1}));
    EXPECT_EQ(got[1].cts, 0);
    EXPECT_FALSE(got[1].key);
    EXPECT_EQ(got[1].payload, (Bytes{0xB2}));

    // AV1's coded frames carry no composition offset.
    got = Read(FlvWriter()
                   .Video(0, 0x90, {'a', 'v', '0', '1', 0x81})
                   .Video(0, 0x91, {'a', 'v', '0', '1', 0x12, 0}));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(m_reader->videoCodec().Name(), "AV1");
    EXPECT_EQ(got[0].payload, (Bytes{0x12, 0}));
}

TEST_F(MediaReader, FramesBeforeTheSequenceHeaderAndCommandFrames)
{
    std::vector<Got> got =
        Read(FlvWriter()
                 .Video(0, 0x27, {1, 0, 0, 0, 0xB0}) // before the header: undecodable
                 .Video(0, 0x17, {0, 0, 0, 0, 0xA1})
                 .Video(0, 0x57, {0}) // command frame
                 .Video(40, 0x17, {1, 0, 0, 0, 0xB1}));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(m_reader->videoFramesBeforeConfig(), 1u);
    EXPECT_EQ(got[0].payload, (Bytes{0xB1}));
}

TEST_F(MediaReader, Vp6AdjustmentByteIsTheConfig)
{
    std::vector<Got> got =
        Read(FlvWriter().Video(0, 0x14, {0x21, 0xD1, 0xD2}).Video(40, 0x24, {0x21, 0xD3}));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(m_reader->videoConfig(), (Bytes{0x21}));
    EXPECT_EQ(got[0].payload, (Bytes{0xD1, 0xD2}));
    EXPECT_EQ(got[1].payload, (Bytes{0xD3}));
}

TEST_F(MediaReader, ACodecChangeEndsTheVideo)
{
    std::vector<Got> got = Read(FlvWriter()
                                    .Video(0, 0x12, {0xD1})
                                    .Audio(0, 0x2F, {0xC1})
                                    .Video(1000, 0x17, {0, 0, 0, 0, 0xA1})
                                    .Video(1040, 0x27, {1, 0, 0, 0, 0xB1})
                                    .Audio(1040, 0x2F, {0xC2}));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].kind, flv::MediaKind::Audio);
    EXPECT_TRUE(m_reader->videoEnded());
    EXPECT_EQ(m_reader->VideoLeftOutNote(), "video changes from Sorenson H.263 to H.264/AVC at "
                                            "1.000 s: 2 video tags up to 1.040 s left out");
}

TEST_F(MediaReader, CutPayloadIsTold)
{
    FlvWriter w;
    w.Video(0, 0x12, FlvWriter::Pattern(100)).Truncate(4 + 30);
    std::vector<Got> got = Read(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].payload.size(), 70u);
}

} // namespace

namespace {

// An onMetaData body whose cuePoints array holds points.
Bytes MetaDataWithCuePoints(const std::vector<flv::CuePoint>& points)
{
    Bytes body;
    flv::FlvAmf0Writer w(body);
    w.String("onMetaData");
    w.BeginEcmaArray(1);
    w.Name("cuePoints");
    w.Raw(flv::CuePointArrayValue(points));
    w.EndObject();
    return body;
}

flv::CuePoint Point(double time, const std::string& name)
{
    flv::CuePoint p;
    p.time = time;
    p.name = name;
    p.type = "navigation";
    return p;
}

} // namespace

TEST_F(MediaReader, CuePointsAreReadOnTheSameWalk)
{
    const flv::CuePoint opening = Point(1, "Opening"), middle = Point(2.5, "Middle");
    std::vector<Got> got =
        Read(FlvWriter()
                 .Tag(18, 0, MetaDataWithCuePoints({opening}))
                 .Video(0, 0x12, {0xA1})
                 .Tag(18, 1000, flv::OnCuePointBody(opening)) // declared both ways: once
                 .Audio(1200, 0x2F, {0xC1})
                 .Tag(18, 2500, flv::OnCuePointBody(middle))
                 .Tag(18, 2600, MetaDataWithCuePoints({Point(9, "Stale")})) // a second onMetaData
                 .Video(3000, 0x22, {0xA2})
                 .Audio(2900, 0x2F, {0xC2}));
    // Every packet still read, in order.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[2].payload, (Bytes{0xA2}));
    EXPECT_EQ(m_reader->cuePoints().points(), (std::vector<flv::CuePoint>{opening, middle}));
    EXPECT_EQ(m_reader->lastMediaMs(), 3000u);
}
