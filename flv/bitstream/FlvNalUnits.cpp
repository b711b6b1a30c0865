#include "flv/bitstream/FlvNalUnits.h"

namespace flv {

std::size_t RemoveEmulationPrevention(const std::uint8_t* in, std::size_t size, std::uint8_t* out,
                                      std::size_t capacity)
{
    std::size_t written = 0;
    int zeros = 0;
    for (std::size_t i = 0; i < size && written < capacity; ++i) {
        if (zeros >= 2 && in[i] == 0x03) {
            zeros = 0;
            continue;
        }
        zeros = in[i] == 0 ? zeros + 1 : 0;
        out[written++] = in[i];
    }
    return written;
}

bool NextNalUnit(const std::uint8_t*& data, const std::uint8_t* end, unsigned lengthSize,
                 const std::uint8_t*& nal, std::size_t& nalSize)
{
    if (lengthSize < 1 || lengthSize > 4 || end - data < static_cast<std::ptrdiff_t>(lengthSize))
        return false;
    std::size_t length = 0;
    for (unsigned i = 0; i < lengthSize; ++i)
        length = (length << 8) | data[i];
    data += lengthSize;
    if (length == 0 || static_cast<std::size_t>(end - data) < length)
        return false;
    nal = data;
    nalSize = length;
    data += length;
    return true;
}

std::size_t ParseNalArray(const std::uint8_t* data, std::size_t size, std::size_t& at,
                          unsigned count, SpsParser parse, PictureSize& out)
{
    for (unsigned i = 0; i < count; ++i) {
        // A list cut short: nothing after it can be read either.
        if (size - at < 2) {
            at = size;
            return 0;
        }
        std::size_t length = (std::size_t{data[at]} << 8) | data[at + 1];
        at += 2;
        if (size - at < length) {
            at = size;
            return 0;
        }
        if (parse && parse(data + at, length, out))
            return at + length;
        at += length;
    }
    return 0;
}

bool FindSpsInSample(const std::uint8_t* data, std::size_t size, unsigned lengthSize,
                     SpsParser parse, PictureSize& out)
{
    const std::uint8_t* end = data + size;
    const std::uint8_t* nal = nullptr;
    std::size_t nalSize = 0;
    while (NextNalUnit(data, end, lengthSize, nal, nalSize))
        if (parse(nal, nalSize, out))
            return true;
    return false;
}

void ReadVuiSampleAspect(BitReader& bits, PictureSize& out)
{
    if (!bits.Flag())
        return;
    // Table E-1, shared by both standards; 255 gives the ratio explicitly.
    static const int kRatios[17][2] = {{0, 0},   {1, 1},    {12, 11}, {10, 11}, {16, 11}, {40, 33},
                                       {24, 11}, {20, 11},  {32, 11}, {80, 33}, {18, 11}, {15, 11},
                                       {64, 33}, {160, 99}, {4, 3},   {3, 2},   {2, 1}};
    std::uint32_t idc = bits.Bits(8);
    int w = 0, h = 0;
    if (idc == 255) {
        w = static_cast<int>(bits.Bits(16));
        h = static_cast<int>(bits.Bits(16));
    } else if (idc < 17) {
        w = kRatios[idc][0];
        h = kRatios[idc][1];
    }
    if (bits.failed() || w == 0 || h == 0)
        return;
    out.sarWidth = w;
    out.sarHeight = h;
}

} // namespace flv
