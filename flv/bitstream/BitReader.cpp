#include "flv/bitstream/BitReader.h"

namespace flv {

std::uint32_t BitReader::Ue()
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

std::int32_t BitReader::Se()
{
    std::uint32_t k = Ue();
    std::int64_t magnitude = (std::int64_t{k} + 1) / 2;
    return static_cast<std::int32_t>(k & 1 ? magnitude : -magnitude);
}

std::uint32_t BitReader::Uvlc()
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
