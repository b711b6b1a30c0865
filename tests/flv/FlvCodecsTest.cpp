#include "flv/bitstream/FlvCodecs.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(FlvCodecs, AudioNames)
{
    const char* const expected[16] = {
        "Uncompressed", "ADPCM",       "MP3",          "Linear PCM",     "Nellymoser", "Nellymoser",
        "Nellymoser",   "G.711 A-law", "G.711 mu-law", "Unknown",        "AAC",        "Speex",
        "Unknown",      "Unknown",     "MP3",          "Device-specific"};
    for (unsigned f = 0; f < 16; ++f)
        EXPECT_STREQ(flv::AudioCodecName(f), expected[f]) << "SoundFormat " << f;
}

TEST(FlvCodecs, VideoNames)
{
    const char* const expected[16] = {"Unknown Video",
                                      "Unknown Video",
                                      "Sorenson H.263",
                                      "Screen video",
                                      "On2 VP6",
                                      "On2 VP6 with alpha channel",
                                      "Screen video V2",
                                      "H.264/AVC",
                                      "Unknown Video",
                                      "Unknown Video",
                                      "Unknown Video",
                                      "Unknown Video",
                                      "HEVC",
                                      "Unknown Video",
                                      "Unknown Video",
                                      "Unknown Video"};
    for (unsigned id = 0; id < 16; ++id)
        EXPECT_STREQ(flv::VideoCodecName(id), expected[id]) << "CodecID " << id;
}

TEST(FlvCodecs, FourCcNames)
{
    const struct
    {
        const char* fourCc;
        const char* name;
    } cases[] = {{"avc1", "H.264/AVC"}, {"hvc1", "HEVC"},          {"av01", "AV1"},
                 {"vp09", "VP9"},       {"AVC1", "Unknown Video"}, {"vp08", "Unknown Video"}};
    for (const auto& c : cases) {
        std::uint32_t key = 0;
        for (int i = 0; i < 4; ++i)
            key = (key << 8) | static_cast<std::uint8_t>(c.fourCc[i]);
        EXPECT_STREQ(flv::VideoCodecName(key), c.name) << c.fourCc;
    }
}

TEST(FlvCodecs, SampleRates)
{
    const struct
    {
        std::uint8_t header;
        int rate;
    } cases[] = {
        {0x02, 5512},  {0x26, 11025}, {0x2A, 22050}, {0x2F, 44100}, // SoundRate bits
        {0x4F, 16000}, {0x5F, 8000},  {0x6F, 44100}, {0x7F, 8000},  // Nellymoser, G.711
        {0x8F, 8000},  {0xB2, 16000}, {0xE3, 8000},  {0xAF, 44100}, // Speex, MP3 8k, AAC
        {0x3A, 22050}, {0x12, 5512},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flv::SampleRateOf(c.header), c.rate) << int(c.header);
}

TEST(FlvCodecs, Mp3IsFormatTwoOrFourteen)
{
    for (unsigned f = 0; f < 16; ++f)
        EXPECT_EQ(flv::IsMp3AudioHeader(static_cast<std::uint8_t>(f << 4 | 0xF)), f == 2 || f == 14)
            << f;
}

TEST(FlvCodecs, AudioSpecificConfig)
{
    const struct
    {
        std::vector<std::uint8_t> bytes;
        bool ok;
        int rate;
        int channels;
    } cases[] = {
        {{0x12, 0x10}, true, 44100, 2},                  // LC 44.1 kHz stereo
        {{0x11, 0x88}, true, 48000, 1},                  // LC 48 kHz mono
        {{0x15, 0x88}, true, 8000, 1},                   // LC 8 kHz mono
        {{0x13, 0x90}, true, 22050, 2},                  // LC 22.05 kHz stereo
        {{0x11, 0xB8}, true, 48000, 7 + 1},              // 7.1
        {{0x10, 0x00}, true, 96000, 0},                  // channels given elsewhere
        {{0x2B, 0x92, 0x00}, true, 44100, 2},            // HE-AAC: 22.05 core, 44.1 out
        {{0x17, 0x80, 0x0F, 0xA0, 0x08}, true, 8000, 1}, // explicit rate 8000
        {{0x16, 0x88}, false, 0, 0},                     // reserved frequency index 13
        {{0x12}, false, 0, 0},                           // cut short
        {{}, false, 0, 0},
    };
    for (const auto& c : cases) {
        flv::AacConfig cfg;
        bool ok = flv::ParseAudioSpecificConfig(c.bytes.data(), c.bytes.size(), cfg);
        EXPECT_EQ(ok, c.ok);
        if (ok && c.ok) {
            EXPECT_EQ(cfg.sampleRate, c.rate);
            EXPECT_EQ(cfg.channels, c.channels);
        }
    }
}

} // namespace
