// Reads a buffer bit by bit, most significant bit first, as codec headers
// are written; every read says whether the bits were there.
#pragma once

#include <cstddef>
#include <cstdint>

namespace flv {

class BitReader
{
public:
    BitReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_bits(size * 8) {}

    bool Read(unsigned count, std::uint32_t& value)
    {
        if (count > 32 || m_pos + count > m_bits)
            return false;
        value = 0;
        for (unsigned i = 0; i < count; ++i, ++m_pos)
            value = (value << 1) | ((m_data[m_pos / 8] >> (7 - m_pos % 8)) & 1);
        return true;
    }
    bool Skip(std::size_t count)
    {
        if (m_pos + count > m_bits)
            return false;
        m_pos += count;
        return true;
    }
    std::size_t Left() const { return m_bits - m_pos; }

private:
    const std::uint8_t* m_data;
    std::size_t m_bits;
    std::size_t m_pos = 0;
};

} // namespace flv
