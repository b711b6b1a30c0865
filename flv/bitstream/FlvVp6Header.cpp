#include "flv/bitstream/FlvVp6Header.h"

namespace flv {

std::size_t ParseVp6Header(const std::uint8_t* data, std::size_t size, bool alpha, PictureSize& out)
{
    std::size_t at = alpha ? 4 : 1;
    if (size < at + 2)
        return 0;
    const std::uint8_t crop = data[0];
    const std::uint8_t* frame = data + at;
    std::size_t left = size - at;
    // Bit 7 of the first byte is set on inter frames, which carry no size.
    if (frame[0] & 0x80)
        return 0;
    const unsigned version = frame[1] >> 3;
    if (version < 6 || version > 8 || (frame[1] & 1)) // VP6.0 to 6.2, progressive
        return 0;
    const bool separatedCoefficients = frame[0] & 1;
    const bool advancedProfile = (frame[1] & 0x06) != 0;
    // Streams without the loop-filter header, and those with separate
    // coefficient partitions, put the partition's 16-bit offset first.
    std::size_t sizeAt = separatedCoefficients || !advancedProfile ? 4 : 2;
    if (left < sizeAt + 2)
        return 0;
    const int rows = frame[sizeAt];
    const int columns = frame[sizeAt + 1];
    const int width = columns * 16 - (crop >> 4);
    const int height = rows * 16 - (crop & 0x0F);
    if (rows == 0 || columns == 0 || width <= 0 || height <= 0)
        return 0;
    out = PictureSize{};
    out.width = width;
    out.height = height;
    return at + sizeAt + 2;
}

} // namespace flv
