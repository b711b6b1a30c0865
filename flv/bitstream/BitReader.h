// Bits of a codec header, most significant first, from a buffer. Reading
// past the end sets failed() and gives zeros from then on, so a parser reads
// a whole header and checks once instead of after every field.
#pragma once

#include <cstddef>
#include <cstdint>

namespace flv {

class BitReader
{
public:
    BitReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_bits(size * 8) {}

    // Up to 32 bits as an unsigned number. Inline: the Speex pager reads
    // every frame of a track through it.
    std::uint32_t Bits(unsigned count)
    {
        if (m_failed || count > 32 || m_bits - m_pos < count) {
            m_failed = true;
            return 0;
        }
        std::uint32_t value = 0;
        for (unsigned i = 0; i < count; ++i, ++m_pos)
            value = (value << 1) | ((m_data[m_pos / 8] >> (7 - m_pos % 8)) & 1u);
        return value;
    }
    bool Flag() { return Bits(1) != 0; }
    void Skip(std::size_t count)
    {
        if (m_failed || m_bits - m_pos < count) {
            m_failed = true;
            return;
        }
        m_pos += count;
    }
    // Exp-Golomb codes of H.264 and HEVC: ue(v) and se(v). Codes longer than
    // 32 bits cannot be real and fail.
    std::uint32_t Ue();
    std::int32_t Se();
    // AV1's uvlc(): the same prefix code, up to 32 leading zeros.
    std::uint32_t Uvlc();

    bool failed() const { return m_failed; }
    std::size_t bitsLeft() const { return m_failed ? 0 : m_bits - m_pos; }
    std::size_t position() const { return m_pos; }

private:
    const std::uint8_t* m_data;
    std::size_t m_bits;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

} // namespace flv
