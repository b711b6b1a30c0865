#include "flv/bitstream/Mp3FrameHeader.h"

namespace flv {

namespace {

// Kilobits a second by bit-rate index; rows: MPEG-1 layers I, II, III, then
// MPEG-2 and 2.5 layer I, and their layers II and III.
constexpr std::uint16_t kBitRates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr std::uint32_t kRates[3] = {44100, 48000, 32000};

} // namespace

bool ParseMp3FrameHeader(const std::uint8_t* data, std::size_t size, Mp3FrameInfo& out)
{
    if (size < 4 || data[0] != 0xFF || (data[1] & 0xE0) != 0xE0)
        return false;
    const unsigned version = (data[1] >> 3) & 3;     // 0: 2.5, 2: 2, 3: 1
    const unsigned layer = 4 - ((data[1] >> 1) & 3); // 1 to 3; 4 reserved
    const unsigned bitRateIndex = data[2] >> 4;
    const unsigned rateIndex = (data[2] >> 2) & 3;
    const unsigned padding = (data[2] >> 1) & 1;
    if (version == 1 || layer == 4 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3)
        return false;
    const bool mpeg1 = version == 3;
    const unsigned row = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    const std::uint32_t bitRate = kBitRates[row][bitRateIndex] * 1000u;
    const std::uint32_t rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    if (layer == 1) {
        out.length = (12 * bitRate / rate + padding) * 4;
        out.samples = 384;
    } else {
        const std::uint32_t perFrame = layer == 3 && !mpeg1 ? 72 : 144;
        out.length = perFrame * bitRate / rate + padding;
        out.samples = layer == 3 && !mpeg1 ? 576 : 1152;
    }
    out.sampleRate = rate;
    out.bitRate = bitRate;
    out.channels = (data[3] >> 6) == 3 ? 1 : 2;
    return true;
}

} // namespace flv
