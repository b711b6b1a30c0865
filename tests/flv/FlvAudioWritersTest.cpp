// The pure writers behind extract-audio, on buffers: the WAV header, ADTS
// headers, Ogg pages and their checksum, the Speex packets, the MP4 audio
// header and the MP3 frame header. Real players read their output in the
// media tests; here each field is checked against the format.
#include "flv/audio/AdtsHeader.h"
#include "flv/audio/M4aHeader.h"
#include "flv/audio/OggPager.h"
#include "flv/audio/SpeexPackets.h"
#include "flv/audio/WavHeader.h"
#include "flv/bitstream/BitReader.h"
#include "flv/bitstream/Mp3FrameHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace {

std::uint32_t Le32(const Bytes& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
}

std::uint16_t Le16(const Bytes& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t Be32(const Bytes& b, std::size_t at)
{
    return std::uint32_t{b[at]} << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

std::string Tag(const Bytes& b, std::size_t at)
{
    return std::string(b.begin() + at, b.begin() + at + 4);
}

TEST(WavHeader, PcmIsTheCanonical44Bytes)
{
    Bytes h;
    ASSERT_TRUE(flv::WavHeader({flv::kWaveFormatPcm, 2, 44100, 16}, 1000, h));
    ASSERT_EQ(h.size(), 44u);
    EXPECT_EQ(Tag(h, 0), "RIFF");
    EXPECT_EQ(Le32(h, 4), 36u + 1000);
    EXPECT_EQ(Tag(h, 8), "WAVE");
    EXPECT_EQ(Tag(h, 12), "fmt ");
    EXPECT_EQ(Le32(h, 16), 16u);
    EXPECT_EQ(Le16(h, 20), 1);
    EXPECT_EQ(Le16(h, 22), 2);
    EXPECT_EQ(Le32(h, 24), 44100u);
    EXPECT_EQ(Le32(h, 28), 44100u * 4);
    EXPECT_EQ(Le16(h, 32), 4);
    EXPECT_EQ(Le16(h, 34), 16);
    EXPECT_EQ(Tag(h, 36), "data");
    EXPECT_EQ(Le32(h, 40), 1000u);
}

TEST(WavHeader, G711HasAFactChunkAndOddDataIsPadded)
{
    Bytes h;
    ASSERT_TRUE(flv::WavHeader({flv::kWaveFormatMulaw, 1, 8000, 8}, 801, h));
    ASSERT_EQ(h.size(), 58u);
    EXPECT_EQ(Le32(h, 16), 18u); // fmt with cbSize
    EXPECT_EQ(Le16(h, 20), 7);
    EXPECT_EQ(Le16(h, 36), 0);
    EXPECT_EQ(Tag(h, 38), "fact");
    EXPECT_EQ(Le32(h, 46), 801u); // sample frames
    EXPECT_EQ(Tag(h, 50), "data");
    EXPECT_EQ(Le32(h, 54), 801u);
    EXPECT_EQ(flv::WavPadding(801), 1u);
    EXPECT_EQ(Le32(h, 4), 58u - 8 + 801 + 1);
    // More than RIFF's 32 bits can say.
    EXPECT_FALSE(flv::WavHeader({flv::kWaveFormatPcm, 2, 44100, 16}, 0xFFFFFFF0ull, h));
}

TEST(AdtsHeader, ConfigsThatAdtsCanAndCannotName)
{
    const struct
    {
        Bytes asc;
        flv::AdtsConfigStatus status;
        unsigned profile, index, channels;
    } cases[] = {
        {{0x12, 0x10}, flv::AdtsConfigStatus::Ok, 1, 4, 2},             // AAC LC, 44100, stereo
        {{0x11, 0x88}, flv::AdtsConfigStatus::Ok, 1, 3, 1},             // AAC LC, 48000, mono
        {{0x2B, 0x92, 0x08, 0x00}, flv::AdtsConfigStatus::Ok, 1, 7, 2}, // HE-AAC: its 22050 LC core
        {{0x12, 0x00}, flv::AdtsConfigStatus::ChannelsElsewhere, 0, 0, 0},
        {{0x17, 0x80, 0xAC, 0x44, 0x10}, flv::AdtsConfigStatus::ExplicitRate, 0, 0, 0},
        {{0x3A, 0x10}, flv::AdtsConfigStatus::UnsupportedType, 0, 0, 0}, // type 7
        {{0x12}, flv::AdtsConfigStatus::Invalid, 0, 0, 0},
    };
    for (const auto& c : cases) {
        flv::AdtsConfig config;
        EXPECT_EQ(flv::ParseAdtsConfig(c.asc.data(), c.asc.size(), config), c.status);
        if (c.status == flv::AdtsConfigStatus::Ok) {
            EXPECT_EQ(config.profile, c.profile);
            EXPECT_EQ(config.frequencyIndex, c.index);
            EXPECT_EQ(config.channelConfig, c.channels);
        }
    }
    const Bytes he{0x2B, 0x92, 0x08, 0x00};
    EXPECT_EQ(flv::AacCoreRate(he.data(), he.size()), 22050);
    // HE-AAC at 22050 (SBR to 44100) with its channels given elsewhere: no
    // ADTS header can carry it, and its frames still count at the core's rate.
    const Bytes heNoChannels{0x2B, 0x82, 0x10};
    EXPECT_EQ(flv::AacCoreRate(heNoChannels.data(), heNoChannels.size()), 22050);
}

TEST(AdtsHeader, FieldsOfTheSevenBytes)
{
    flv::AdtsConfig config{1, 4, 2};
    std::uint8_t h[flv::kAdtsHeaderSize];
    flv::AdtsHeader(config, 371, h);
    flv::BitReader bits(h, sizeof h);
    auto field = [&bits](unsigned n) {
        const std::uint32_t v = bits.Bits(n);
        EXPECT_FALSE(bits.failed());
        return v;
    };
    EXPECT_EQ(field(12), 0xFFFu); // sync
    EXPECT_EQ(field(1), 0u);      // MPEG-4
    EXPECT_EQ(field(2), 0u);      // layer
    EXPECT_EQ(field(1), 1u);      // no CRC
    EXPECT_EQ(field(2), 1u);      // AAC LC
    EXPECT_EQ(field(4), 4u);      // 44100
    EXPECT_EQ(field(1), 0u);
    EXPECT_EQ(field(3), 2u); // stereo
    EXPECT_EQ(field(4), 0u);
    EXPECT_EQ(field(13), 378u); // frame length with the header
    EXPECT_EQ(field(11), 0x7FFu);
    EXPECT_EQ(field(2), 0u);
}

TEST(OggCrc, MatchesTheReferenceCheckValue)
{
    const char* text = "123456789";
    // CRC-32 with polynomial 0x04C11DB7, no reflection, initial value and
    // final XOR 0: the POSIX cksum CRC without its final XOR.
    EXPECT_EQ(flv::OggCrc(reinterpret_cast<const std::uint8_t*>(text), 9), 0x89A1897Fu);
}

struct Page
{
    std::uint8_t flags;
    std::int64_t granule;
    std::uint32_t sequence;
    std::vector<std::uint8_t> lacing;
    std::size_t bodySize;
    bool crcOk;
};

std::vector<Page> ParsePages(const Bytes& data)
{
    std::vector<Page> pages;
    std::size_t at = 0;
    while (at + 27 <= data.size()) {
        EXPECT_EQ(Tag(data, at), "OggS");
        Page p;
        p.flags = data[at + 5];
        p.granule = static_cast<std::int64_t>(Le32(data, at + 6) |
                                              std::uint64_t{Le32(data, at + 10)} << 32);
        EXPECT_EQ(Le32(data, at + 14), 7u);
        p.sequence = Le32(data, at + 18);
        std::size_t n = data[at + 26];
        p.lacing.assign(data.begin() + at + 27, data.begin() + at + 27 + n);
        p.bodySize = 0;
        for (std::uint8_t l : p.lacing)
            p.bodySize += l;
        std::size_t size = 27 + n + p.bodySize;
        Bytes page(data.begin() + at, data.begin() + at + size);
        std::uint32_t crc = Le32(page, 22);
        std::memset(page.data() + 22, 0, 4);
        p.crcOk = flv::OggCrc(page.data(), page.size()) == crc;
        pages.push_back(p);
        at += size;
    }
    EXPECT_EQ(at, data.size());
    return pages;
}

TEST(OggPager, LacingFlagsAndGranules)
{
    flv::OggPager pager(7);
    Bytes out;
    Bytes header(80, 1), exact(510, 2), big(255 * 255 + 10, 3), small(3, 4);
    pager.AddPacket(header.data(), header.size(), 0, out);
    pager.FlushPage(out);
    pager.AddPacket(exact.data(), exact.size(), 320, out);
    pager.AddPacket(big.data(), big.size(), 640, out); // more than a page's 255 segments
    pager.AddPacket(small.data(), small.size(), 960, out);
    pager.Finish(out);

    std::vector<Page> pages = ParsePages(out);
    ASSERT_EQ(pages.size(), 3u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].sequence, i);
        EXPECT_TRUE(pages[i].crcOk) << i;
    }
    EXPECT_EQ(pages[0].flags, 2); // first
    EXPECT_EQ(pages[0].lacing, (std::vector<std::uint8_t>{80}));
    EXPECT_EQ(pages[0].granule, 0);
    // 510 bytes: two full segments and an empty one that ends the packet;
    // then the big packet fills the page up to 255 segments, unfinished.
    ASSERT_EQ(pages[1].lacing.size(), 255u);
    EXPECT_EQ(pages[1].lacing[2], 0);
    EXPECT_EQ(pages[1].granule, 320); // the last packet that ends on it
    EXPECT_EQ(pages[1].flags, 0);
    // The rest of the big packet (3 full segments and 10 bytes) and the
    // small one: a page that continues a packet and ends the stream.
    EXPECT_EQ(pages[2].lacing, (std::vector<std::uint8_t>{255, 255, 255, 10, 3}));
    EXPECT_EQ(pages[2].flags, 1 | 4);
    EXPECT_EQ(pages[2].granule, 960);
    std::size_t body = 0;
    for (const Page& p : pages)
        body += p.bodySize;
    EXPECT_EQ(body, header.size() + exact.size() + big.size() + small.size());

    // A stream closed with nothing pending still ends with a marked page.
    flv::OggPager empty(7);
    Bytes none;
    empty.Finish(none);
    std::vector<Page> one = ParsePages(none);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].flags, 2 | 4);
}

TEST(SpeexPackets, HeaderFieldsAreFlvsFixedStream)
{
    Bytes h = flv::SpeexHeaderPacket(1);
    ASSERT_EQ(h.size(), 80u);
    EXPECT_EQ(std::string(h.begin(), h.begin() + 8), "Speex   ");
    EXPECT_EQ(Le32(h, 28), 1u);     // version id
    EXPECT_EQ(Le32(h, 32), 80u);    // header size
    EXPECT_EQ(Le32(h, 36), 16000u); // rate
    EXPECT_EQ(Le32(h, 40), 1u);     // wideband
    EXPECT_EQ(Le32(h, 44), 4u);     // bitstream version
    EXPECT_EQ(Le32(h, 48), 1u);     // channels
    EXPECT_EQ(Le32(h, 56), 320u);   // frame size
    EXPECT_EQ(Le32(h, 64), 1u);     // frames per packet
    EXPECT_EQ(Le32(h, 68), 0u);     // extra headers
    Bytes c = flv::SpeexCommentPacket("vendor");
    EXPECT_EQ(c, (Bytes{6, 0, 0, 0, 'v', 'e', 'n', 'd', 'o', 'r', 0, 0, 0, 0}));
}

// Speex bits built by hand: each field as (value, width); widths above 32
// are zeros ahead of the value.
Bytes Bits(std::initializer_list<std::pair<std::uint32_t, unsigned>> fields,
           std::size_t* total = nullptr)
{
    Bytes out;
    std::size_t n = 0;
    for (auto [value, width] : fields) {
        for (unsigned i = width; i-- > 0; ++n) {
            if (n % 8 == 0)
                out.push_back(0);
            if (i < 32 && ((value >> i) & 1))
                out.back() |= static_cast<std::uint8_t>(0x80 >> (n % 8));
        }
    }
    if (total)
        *total = n;
    return out;
}

TEST(SpeexPackets, FramesAreCountedAndCutApart)
{
    // Two wideband frames: narrowband sub-mode 3 (160 bits in all, here
    // zeros after its 5 header bits) and a wideband layer of sub-mode 1
    // (36 bits); between them an in-band request (mode 14, code 9: 8 bits).
    Bytes packet = Bits({{0, 1},
                         {3, 4},
                         {0, 155},
                         {1, 1},
                         {1, 3},
                         {0xABCDEF, 32}, // frame 1
                         {0, 1},
                         {14, 4},
                         {9, 4},
                         {0x5A, 8}, // in-band
                         {0, 1},
                         {3, 4},
                         {0, 155},
                         {1, 1},
                         {1, 3},
                         {0x12345, 32}, // frame 2
                         {0, 1},
                         {15, 4}}); // terminator
    EXPECT_EQ(flv::CountSpeexFrames(packet.data(), packet.size()), 2);
    auto frames = flv::SplitSpeexFrames(packet.data(), packet.size());
    ASSERT_EQ(frames.size(), 2u);
    // Frame 1 is its 196 bits and the in-band request's 17, then the
    // encoder's closing: a 0 and 1s to the byte's end (3 bits here).
    std::size_t bits = 0;
    Bytes first = Bits({{0, 1},
                        {3, 4},
                        {0, 155},
                        {1, 1},
                        {1, 3},
                        {0xABCDEF, 32},
                        {0, 1},
                        {14, 4},
                        {9, 4},
                        {0x5A, 8},
                        {0, 1},
                        {3, 2}},
                       &bits);
    EXPECT_EQ(bits % 8, 0u);
    EXPECT_EQ(frames[0], first);
    EXPECT_EQ(flv::CountSpeexFrames(frames[0].data(), frames[0].size()), 1);
    EXPECT_EQ(flv::CountSpeexFrames(frames[1].data(), frames[1].size()), 1);
    // A reserved narrowband sub-mode: not Speex.
    Bytes bad = Bits({{0, 1}, {10, 4}, {0, 43}});
    EXPECT_EQ(flv::CountSpeexFrames(bad.data(), bad.size()), 0);
    EXPECT_TRUE(flv::SplitSpeexFrames(bad.data(), bad.size()).empty());
}

TEST(M4aHeader, SampleTableAndChunkOffsets)
{
    flv::M4aTrack track;
    track.sampleRate = 44100;
    track.channels = 2;
    track.audioSpecificConfig = {0x12, 0x10};
    for (std::uint32_t i = 0; i < 130; ++i)
        track.frameSizes.push_back(300 + i);
    Bytes h;
    ASSERT_TRUE(flv::M4aHeader(track, h));
    EXPECT_EQ(Tag(h, 4), "ftyp");
    EXPECT_EQ(Tag(h, 8), "M4A ");
    auto find = [&h](const char* box) {
        for (std::size_t at = 0; at + 8 <= h.size(); ++at)
            if (std::memcmp(h.data() + at + 4, box, 4) == 0)
                return at;
        ADD_FAILURE() << box;
        return std::size_t{0};
    };
    std::size_t mdat = find("mdat");
    EXPECT_EQ(mdat + 8, h.size()); // the frames follow the header
    std::uint64_t data = 0;
    for (std::uint32_t s : track.frameSizes)
        data += s;
    EXPECT_EQ(Be32(h, mdat), 8 + data);
    std::size_t mdhd = find("mdhd");
    EXPECT_EQ(Be32(h, mdhd + 20), 44100u);
    EXPECT_EQ(Be32(h, mdhd + 24), 130u * 1024);
    std::size_t stts = find("stts");
    EXPECT_EQ(Be32(h, stts + 12), 1u);
    EXPECT_EQ(Be32(h, stts + 16), 130u);
    EXPECT_EQ(Be32(h, stts + 20), 1024u);
    std::size_t stsz = find("stsz");
    EXPECT_EQ(Be32(h, stsz + 16), 130u);
    EXPECT_EQ(Be32(h, stsz + 20), 300u);
    EXPECT_EQ(Be32(h, stsz + 20 + 129 * 4), 429u);
    // 130 frames in chunks of 64: offsets at frames 0, 64 and 128.
    std::size_t stco = find("stco");
    ASSERT_EQ(Be32(h, stco + 12), 3u);
    std::uint64_t at = h.size();
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(Be32(h, stco + 16 + 4 * c), at) << c;
        for (int f = c * 64; f < 130 && f < (c + 1) * 64; ++f)
            at += track.frameSizes[f];
    }
    std::size_t stsc = find("stsc");
    EXPECT_EQ(Be32(h, stsc + 12), 2u);
    EXPECT_EQ(Be32(h, stsc + 16 + 12 + 4), 2u); // the last chunk's frames
    // The AudioSpecificConfig inside the decoder configuration.
    std::size_t esds = find("esds");
    std::size_t dsi =
        std::string(h.begin() + esds, h.end()).find(std::string("\x05\x02\x12\x10", 4));
    EXPECT_NE(dsi, std::string::npos);

    // The table after the frames: the same boxes, pointing back at them.
    Bytes head;
    flv::M4aFileType(head);
    EXPECT_EQ(head.size(), 28u);
    std::uint8_t mdatHeader[8];
    flv::M4aMediaData(data, mdatHeader);
    EXPECT_EQ(Be32(Bytes(mdatHeader, mdatHeader + 8), 0), 8 + data);
    Bytes movie;
    ASSERT_TRUE(flv::M4aMovie(track, 36, movie));
    EXPECT_EQ(Tag(movie, 4), "moov");
    EXPECT_EQ(movie.size(), h.size() - 28 - 8);
    std::size_t table = std::string(movie.begin(), movie.end()).find("stco");
    ASSERT_NE(table, std::string::npos);
    EXPECT_EQ(Be32(movie, table + 12), 36u);

    track.sampleRate = 0;
    EXPECT_FALSE(flv::M4aHeader(track, h));
}

TEST(Mp3FrameHeader, LengthsOfTheLayersAndVersions)
{
    const struct
    {
        Bytes header;
        bool ok;
        std::uint32_t length, samples, rate, channels;
    } cases[] = {
        {{0xFF, 0xFB, 0x90, 0x44}, true, 417, 1152, 44100, 2}, // MPEG-1 layer III 128k
        {{0xFF, 0xFB, 0x92, 0xC4}, true, 418, 1152, 44100, 1}, // the same, padded, mono
        {{0xFF, 0xF3, 0x84, 0x44}, true, 192, 576, 24000, 2},  // MPEG-2 layer III 64k
        {{0xFF, 0xE3, 0x48, 0xC4}, true, 288, 576, 8000, 1},   // MPEG-2.5 layer III 32k
        {{0xFF, 0xFD, 0x94, 0x44}, true, 480, 1152, 48000, 2}, // MPEG-1 layer II 160k
        {{0xFF, 0xFF, 0x90, 0x44}, true, 312, 384, 44100, 2},  // MPEG-1 layer I 288k
        {{0xFF, 0xFB, 0x00, 0x44}, false, 0, 0, 0, 0},         // free format
        {{0xFF, 0xFB, 0x9C, 0x44}, false, 0, 0, 0, 0},         // reserved rate
        {{0xFF, 0xEB, 0x90, 0x44}, false, 0, 0, 0, 0},         // reserved version
        {{0xFE, 0xFB, 0x90, 0x44}, false, 0, 0, 0, 0},         // no sync
    };
    for (const auto& c : cases) {
        flv::Mp3FrameInfo info;
        ASSERT_EQ(flv::ParseMp3FrameHeader(c.header.data(), c.header.size(), info), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(info.length, c.length);
        EXPECT_EQ(info.samples, c.samples);
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
    }
}

} // namespace
