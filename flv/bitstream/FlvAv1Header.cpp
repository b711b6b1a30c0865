#include "flv/bitstream/FlvAv1Header.h"

#include "flv/bitstream/BitReader.h"

namespace flv {

namespace {

constexpr unsigned kObuSequenceHeader = 1;

// leb128(): up to 8 bytes of 7 bits, least significant first.
bool ReadLeb128(const std::uint8_t*& p, const std::uint8_t* end, std::uint64_t& value)
{
    value = 0;
    for (int i = 0; i < 8; ++i) {
        if (p == end)
            return false;
        std::uint8_t byte = *p++;
        value |= std::uint64_t{byte & 0x7Fu} << (7 * i);
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

} // namespace

std::size_t ParseAv1SequenceHeader(const std::uint8_t* payload, std::size_t size, PictureSize& out)
{
    BitReader bits(payload, size);
    const unsigned profile = bits.Bits(3);
    if (profile > 2)
        return 0;
    bits.Skip(1);      // still_picture
    if (bits.Flag()) { // reduced_still_picture_header
        bits.Skip(5);
    } else {
        bool decoderModelInfo = false;
        unsigned bufferDelayBits = 0;
        if (bits.Flag()) { // timing_info_present_flag
            bits.Skip(64); // num_units_in_display_tick, time_scale
            if (bits.Flag())
                bits.Uvlc(); // num_ticks_per_picture_minus_1
            decoderModelInfo = bits.Flag();
            if (decoderModelInfo) {
                bufferDelayBits = bits.Bits(5) + 1;
                bits.Skip(32 + 5 + 5);
            }
        }
        const bool initialDisplayDelay = bits.Flag();
        const unsigned points = bits.Bits(5) + 1;
        for (unsigned i = 0; i < points && !bits.failed(); ++i) {
            bits.Skip(12); // operating_point_idc
            if (bits.Bits(5) > 7)
                bits.Skip(1); // seq_tier
            if (decoderModelInfo && bits.Flag())
                bits.Skip(2 * bufferDelayBits + 1);
            if (initialDisplayDelay && bits.Flag())
                bits.Skip(4);
        }
    }
    const unsigned widthBits = bits.Bits(4) + 1;
    const unsigned heightBits = bits.Bits(4) + 1;
    const std::uint64_t width = std::uint64_t{bits.Bits(widthBits)} + 1;
    const std::uint64_t height = std::uint64_t{bits.Bits(heightBits)} + 1;
    if (bits.failed() || width > 65536 || height > 65536)
        return 0;
    out = PictureSize{};
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return size;
}

bool FindAv1SequenceHeader(const std::uint8_t* data, std::size_t size, PictureSize& out)
{
    const std::uint8_t* p = data;
    const std::uint8_t* end = data + size;
    while (p < end) {
        const std::uint8_t header = *p++;
        if (header & 0x80) // obu_forbidden_bit
            return false;
        const unsigned type = (header >> 3) & 0x0F;
        if (header & 0x04) { // obu_extension_flag
            if (p == end)
                return false;
            ++p;
        }
        std::uint64_t length = static_cast<std::uint64_t>(end - p);
        if ((header & 0x02) && !ReadLeb128(p, end, length)) // obu_has_size_field
            return false;
        if (length > static_cast<std::uint64_t>(end - p))
            return false;
        if (type == kObuSequenceHeader)
            return ParseAv1SequenceHeader(p, static_cast<std::size_t>(length), out) != 0;
        p += length;
    }
    return false;
}

std::size_t ParseAv1Configuration(const std::uint8_t* data, std::size_t size, PictureSize& out)
{
    // marker bit and version 1
    if (size < 4 || data[0] != 0x81)
        return 0;
    return FindAv1SequenceHeader(data + 4, size - 4, out) ? size : 0;
}

} // namespace flv
