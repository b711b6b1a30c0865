#include "flv/bitstream/FlvScreenVideoHeader.h"

#include "flv/bitstream/BitReader.h"

namespace flv {

std::size_t ParseScreenVideoHeader(const std::uint8_t* data, std::size_t size, PictureSize& out)
{
    BitReader bits(data, size);
    bits.Skip(4); // block width / 16 - 1
    int width = static_cast<int>(bits.Bits(12));
    bits.Skip(4); // block height / 16 - 1
    int height = static_cast<int>(bits.Bits(12));
    if (bits.failed() || width == 0 || height == 0)
        return 0;
    out = PictureSize{};
    out.width = width;
    out.height = height;
    return 4;
}

} // namespace flv
