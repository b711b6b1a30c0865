#include "flv/bitstream/FlvSorensonHeader.h"

#include "flv/bitstream/BitReader.h"

namespace flv {

std::size_t ParseSorensonPictureHeader(const std::uint8_t* data, std::size_t size, PictureSize& out)
{
    BitReader bits(data, size);
    if (bits.Bits(17) != 1)
        return 0;
    // Version 0 is H.263 proper, 1 adds the deblocking flag; nothing else exists.
    if (bits.Bits(5) > 1)
        return 0;
    bits.Skip(8); // temporal reference
    static const int kFixed[5][2] = {{352, 288}, {176, 144}, {128, 96}, {320, 240}, {160, 120}};
    std::uint32_t format = bits.Bits(3);
    int width = 0, height = 0;
    if (format == 0 || format == 1) {
        unsigned side = format == 0 ? 8 : 16;
        width = static_cast<int>(bits.Bits(side));
        height = static_cast<int>(bits.Bits(side));
    } else if (format <= 6) {
        width = kFixed[format - 2][0];
        height = kFixed[format - 2][1];
    }
    if (bits.failed() || width == 0 || height == 0)
        return 0;
    out = PictureSize{};
    out.width = width;
    out.height = height;
    return (bits.position() + 7) / 8;
}

} // namespace flv
