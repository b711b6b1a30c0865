#include "flv/bitstream/FlvBitReader.h"

namespace flv {

std::uint32_t FlvBitReader::Bits(unsigned count)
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

void FlvBitReader::Skip(std::size_t count)
{
    if (m_failed || m_bits - m_pos < count) {
        m_failed = true;
        return;
    }
    m_pos += count;
}

std::uint32_t FlvBitReader::Ue()
{
    unsigned zeros = 0;
    while (!m_failed && Bits(1) == 0) {
        if (++zeros > 31) {
            m_failed = true;
            return 0;
        }
    }
    if (m_failed)
        return 0;
    std::uint64_t value = (std::uint64_t{1} << zeros) - 1 + Bits(zeros);
    return value > 0xFFFFFFFEu ? 0xFFFFFFFEu : static_cast<std::uint32_t>(value);
}

std::int32_t FlvBitReader::Se()
{
    std::uint32_t k = Ue();
    std::int64_t magnitude = (std::int64_t{k} + 1) / 2;
    return static_cast<std::int32_t>(k & 1 ? magnitude : -magnitude);
}

std::uint32_t FlvBitReader::Uvlc()
{
    std::size_t zeros = 0;
    while (!m_failed && Bits(1) == 0)
        ++zeros;
    if (m_failed)
        return 0;
    if (zeros >= 32)
        return 0xFFFFFFFFu;
    std::uint64_t value = (std::uint64_t{1} << zeros) - 1 + Bits(static_cast<unsigned>(zeros));
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

} // namespace flv
