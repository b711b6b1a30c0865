// The codec header parsers on bytes laid out in code, bit by bit, from the
// bitstream layouts: sizes, cropping, and the faults that must give nothing.
#include "FactsFixtures.h"

#include "flv/bitstream/BitReader.h"
#include "flv/bitstream/FlvAv1Header.h"
#include "flv/bitstream/FlvH264Sps.h"
#include "flv/bitstream/FlvScreenVideoHeader.h"
#include "flv/bitstream/FlvSorensonHeader.h"
#include "flv/bitstream/FlvVp6Header.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using factsfixtures::Bits;
using Bytes = std::vector<std::uint8_t>;

TEST(BitReader, FieldsCodesAndTheEnd)
{
    // 101, ue 0 ("1"), ue 3 ("00100"), se -2 (ue 4: "00101"), then 4 bits.
    Bytes b = Bits().Put(5, 3).Ue(0).Ue(3).Ue(4).Put(0xA, 4).bytes();
    flv::BitReader bits(b.data(), b.size());
    EXPECT_EQ(bits.Bits(3), 5u);
    EXPECT_EQ(bits.Ue(), 0u);
    EXPECT_EQ(bits.Ue(), 3u);
    EXPECT_EQ(bits.Se(), -2);
    EXPECT_EQ(bits.Bits(4), 0xAu);
    EXPECT_FALSE(bits.failed());
    EXPECT_EQ(bits.Bits(8), 0u); // past the end
    EXPECT_TRUE(bits.failed());

    // 40 zero bits: no Exp-Golomb code is that long.
    Bytes zeros(5, 0);
    flv::BitReader z(zeros.data(), zeros.size());
    z.Ue();
    EXPECT_TRUE(z.failed());
}

Bytes Sorenson(unsigned version, unsigned format, unsigned width = 0, unsigned height = 0)
{
    Bits b;
    b.Put(1, 17).Put(version, 5).Put(0x2A, 8).Put(format, 3);
    if (format == 0)
        b.Put(width, 8).Put(height, 8);
    if (format == 1)
        b.Put(width, 16).Put(height, 16);
    return b.Put(0, 2).Put(0, 8).bytes(); // picture type, quantizer and more
}

TEST(FlvSorensonHeader, FixedAndCustomSizes)
{
    const struct
    {
        Bytes header;
        int width, height;
    } cases[] = {
        {Sorenson(0, 2), 352, 288},
        {Sorenson(0, 3), 176, 144},
        {Sorenson(1, 4), 128, 96},
        {Sorenson(0, 5), 320, 240},
        {Sorenson(1, 6), 160, 120},
        {Sorenson(0, 0, 255, 17), 255, 17},
        {Sorenson(1, 1, 1920, 1080), 1920, 1080},
        {Sorenson(0, 7), 0, 0},          // reserved size
        {Sorenson(2, 3), 0, 0},          // no such version
        {Sorenson(0, 0, 0, 240), 0, 0},  // an empty picture
        {Bytes{0, 0, 0x40, 0, 0}, 0, 0}, // no picture start code
        {Bytes{0, 0, 0x80}, 0, 0},       // cut short
    };
    for (const auto& c : cases) {
        flv::PictureSize size;
        const bool found = flv::ParseSorensonPictureHeader(c.header.data(), c.header.size(), size);
        EXPECT_EQ(found, c.width > 0) << c.width << "x" << c.height;
        if (found) {
            EXPECT_EQ(size.width, c.width);
            EXPECT_EQ(size.height, c.height);
        }
    }
}

TEST(FlvScreenVideoHeader, SizesAndFaults)
{
    // Block 64 wide, 321 wide; block 32 high, 241 high.
    Bytes header = Bits().Put(3, 4).Put(321, 12).Put(1, 4).Put(241, 12).Put(0, 8).bytes();
    flv::PictureSize size;
    ASSERT_EQ(flv::ParseScreenVideoHeader(header.data(), header.size(), size), 4u);
    EXPECT_EQ(size.width, 321);
    EXPECT_EQ(size.height, 241);
    EXPECT_EQ(flv::ParseScreenVideoHeader(header.data(), 3, size), 0u);
    Bytes empty = Bits().Put(3, 4).Put(0, 12).Put(1, 4).Put(241, 12).bytes();
    EXPECT_EQ(flv::ParseScreenVideoHeader(empty.data(), empty.size(), size), 0u);
}

// The tag body after its first byte: crop, (alpha offset), frame header.
Bytes Vp6(std::uint8_t crop, bool alpha, std::uint8_t first, std::uint8_t second, int rows,
          int columns)
{
    Bytes b{crop};
    if (alpha)
        b.insert(b.end(), {0, 0, 40});
    b.insert(b.end(), {first, second});
    // Simple profile and split coefficients put a 16-bit offset first.
    if ((first & 1) || (second & 0x06) == 0)
        b.insert(b.end(), {0x01, 0x00});
    b.insert(b.end(), {static_cast<std::uint8_t>(rows), static_cast<std::uint8_t>(columns),
                       static_cast<std::uint8_t>(rows), static_cast<std::uint8_t>(columns), 0});
    return b;
}

TEST(FlvVp6Header, StoredMacroblocksLessTheCrop)
{
    // Key frame at quantizer 35 (0x46); VP6.2 (version 8) advanced (0x46) or
    // simple (0x40) profile.
    const struct
    {
        const char* what;
        Bytes body;
        bool alpha;
        int width, height;
    } cases[] = {
        {"advanced, cropped", Vp6(0x21, false, 0x46, 0x46, 16, 21), false, 334, 255},
        {"simple profile", Vp6(0x00, false, 0x46, 0x40, 9, 11), false, 176, 144},
        {"split coefficients", Vp6(0x00, false, 0x47, 0x46, 68, 120), false, 1920, 1088},
        {"alpha", Vp6(0x35, true, 0x46, 0x46, 8, 10), true, 157, 123},
        {"VP6.0", Vp6(0x00, false, 0x46, 0x36, 9, 11), false, 176, 144},
        {"inter frame", Vp6(0x00, false, 0xC6, 0x46, 9, 11), false, 0, 0},
        {"version 5 is VP5", Vp6(0x00, false, 0x46, 0x2E, 9, 11), false, 0, 0},
        {"interlaced", Vp6(0x00, false, 0x46, 0x47, 9, 11), false, 0, 0},
        {"no rows", Vp6(0x00, false, 0x46, 0x46, 0, 11), false, 0, 0},
        {"no columns", Vp6(0xF0, false, 0x46, 0x46, 1, 0), false, 0, 0},
        {"cut short", Bytes{0x00, 0x46, 0x46, 9}, false, 0, 0},
    };
    for (const auto& c : cases) {
        flv::PictureSize size;
        const bool found = flv::ParseVp6Header(c.body.data(), c.body.size(), c.alpha, size);
        EXPECT_EQ(found, c.width > 0) << c.what;
        if (found) {
            EXPECT_EQ(size.width, c.width) << c.what;
            EXPECT_EQ(size.height, c.height) << c.what;
        }
    }
}

// An H.264 SPS, its NAL header included (Baseline unless told).
Bytes H264Sps(unsigned widthMbs, unsigned heightUnits, bool frames, std::vector<unsigned> crop,
              int aspectIdc = -1, unsigned profile = 66)
{
    Bits b;
    b.Put(0x67, 8).Put(profile, 8).Put(0, 8).Put(30, 8).Ue(0);
    if (profile == 100)
        b.Ue(1).Ue(0).Ue(0).Put(0, 1).Put(0, 1); // 4:2:0, 8 bits, no scaling lists
    b.Ue(0).Ue(0).Ue(0).Ue(1).Put(0, 1).Ue(widthMbs - 1).Ue(heightUnits - 1);
    b.Put(frames, 1);
    if (!frames)
        b.Put(0, 1);
    b.Put(1, 1).Put(!crop.empty(), 1);
    for (unsigned c : crop)
        b.Ue(c);
    b.Put(aspectIdc >= 0, 1);
    if (aspectIdc >= 0) {
        b.Put(1, 1).Put(static_cast<unsigned>(aspectIdc), 8);
        if (aspectIdc == 255)
            b.Put(7, 16).Put(5, 16);
    }
    return b.Put(1, 1).bytes(); // the stop bit
}

TEST(FlvH264Sps, CroppingFieldsAndAspect)
{
    const struct
    {
        const char* what;
        Bytes sps;
        int width, height, sarWidth, sarHeight;
    } cases[] = {
        {"no crop", H264Sps(11, 9, true, {}), 176, 144, 1, 1},
        {"4:2:0 crop counts two samples", H264Sps(21, 16, true, {0, 7, 0, 7}), 322, 242, 1, 1},
        {"1080 lines", H264Sps(120, 68, true, {0, 0, 0, 4}, -1, 100), 1920, 1080, 1, 1},
        {"fields double the height and the crop", H264Sps(45, 18, false, {0, 0, 0, 1}), 720, 572, 1,
         1},
        {"table aspect", H264Sps(45, 36, true, {}, 3), 720, 576, 10, 11},
        {"explicit aspect", H264Sps(45, 36, true, {}, 255), 720, 576, 7, 5},
        {"reserved aspect stays square", H264Sps(45, 36, true, {}, 17), 720, 576, 1, 1},
        {"crop of the whole picture", H264Sps(11, 9, true, {88, 0, 0, 0}), 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        flv::PictureSize size;
        const bool found = flv::ParseH264Sps(c.sps.data(), c.sps.size(), size) != 0;
        EXPECT_EQ(found, c.width > 0) << c.what;
        if (!found)
            continue;
        EXPECT_EQ(size.width, c.width) << c.what;
        EXPECT_EQ(size.height, c.height) << c.what;
        EXPECT_EQ(size.sarWidth, c.sarWidth) << c.what;
        EXPECT_EQ(size.sarHeight, c.sarHeight) << c.what;
    }
    // A cut SPS gives nothing, and a NAL unit of another type is no SPS.
    Bytes sps = H264Sps(11, 9, true, {});
    flv::PictureSize size;
    EXPECT_EQ(flv::ParseH264Sps(sps.data(), 5, size), 0u);
    sps[0] = 0x68;
    EXPECT_EQ(flv::ParseH264Sps(sps.data(), sps.size(), size), 0u);
}

TEST(FlvH264Sps, ConfigurationRecordAndSamples)
{
    Bytes sps = H264Sps(20, 15, true, {});
    // AVCDecoderConfigurationRecord: version 1, profile, compatibility,
    // level, 2-byte lengths, one SPS, no PPS.
    Bytes record{1, 66, 0, 30, 0xFD, 0xE1, 0, static_cast<std::uint8_t>(sps.size())};
    record.insert(record.end(), sps.begin(), sps.end());
    record.push_back(0);
    flv::PictureSize size;
    unsigned lengthSize = 0;
    ASSERT_NE(flv::ParseAvcConfiguration(record.data(), record.size(), size, lengthSize), 0u);
    EXPECT_EQ(size.width, 320);
    EXPECT_EQ(size.height, 240);
    EXPECT_EQ(lengthSize, 2u);
    // A record that says it holds more than it does.
    EXPECT_EQ(flv::ParseAvcConfiguration(record.data(), 10, size, lengthSize), 0u);

    // In a sample: an access unit delimiter, then the SPS, 2-byte lengths.
    Bytes sample{0, 2, 0x09, 0xF0, 0, static_cast<std::uint8_t>(sps.size())};
    sample.insert(sample.end(), sps.begin(), sps.end());
    flv::PictureSize inBand;
    EXPECT_TRUE(flv::FindH264SpsInSample(sample.data(), sample.size(), 2, inBand));
    EXPECT_EQ(inBand.width, 320);
    EXPECT_FALSE(flv::FindH264SpsInSample(sample.data(), 4, 2, inBand));
}

// A sequence header OBU with its size field: profile 0, not reduced, no
// timing info, one operating point at level 8, then the frame size.
Bytes Av1SequenceHeader(unsigned width, unsigned height)
{
    Bits b;
    b.Put(0, 3).Put(0, 1).Put(0, 1).Put(0, 1).Put(0, 1).Put(0, 5).Put(0, 12).Put(8, 5).Put(0, 1);
    b.Put(15, 4).Put(15, 4).Put(width - 1, 16).Put(height - 1, 16).Put(0, 8);
    Bytes payload = b.bytes();
    Bytes obu{0x0A, static_cast<std::uint8_t>(payload.size())};
    obu.insert(obu.end(), payload.begin(), payload.end());
    return obu;
}

TEST(FlvAv1Header, SequenceHeaderAmongObus)
{
    // A temporal delimiter, then the sequence header.
    Bytes obus{0x12, 0x00};
    Bytes header = Av1SequenceHeader(321, 241);
    obus.insert(obus.end(), header.begin(), header.end());
    flv::PictureSize size;
    ASSERT_TRUE(flv::FindAv1SequenceHeader(obus.data(), obus.size(), size));
    EXPECT_EQ(size.width, 321);
    EXPECT_EQ(size.height, 241);

    Bytes record{0x81, 0x00, 0x0C, 0x00};
    record.insert(record.end(), header.begin(), header.end());
    EXPECT_NE(flv::ParseAv1Configuration(record.data(), record.size(), size), 0u);
    record[0] = 0x01; // no marker bit
    EXPECT_EQ(flv::ParseAv1Configuration(record.data(), record.size(), size), 0u);

    // An OBU whose size runs past the end, and the forbidden bit.
    Bytes cut{0x0A, 0x40, 0x00};
    EXPECT_FALSE(flv::FindAv1SequenceHeader(cut.data(), cut.size(), size));
    Bytes forbidden = header;
    forbidden[0] |= 0x80;
    EXPECT_FALSE(flv::FindAv1SequenceHeader(forbidden.data(), forbidden.size(), size));
}

} // namespace
