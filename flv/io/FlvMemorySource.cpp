#include "flv/io/FlvMemorySource.h"

#include <cstring>
#include <limits>

namespace flv {

std::size_t FlvMemorySource::Read(std::uint8_t* dst, std::size_t n)
{
    if (m_pos >= m_size)
        return 0;
    std::size_t left = static_cast<std::size_t>(m_size - m_pos);
    std::size_t count = n < left ? n : left;
    if (count)
        std::memcpy(dst, m_data + m_pos, count);
    m_pos += count;
    return count;
}

const std::uint8_t* FlvMemorySource::View(std::size_t n)
{
    if (m_pos > m_size || m_size - m_pos < n)
        return nullptr;
    const std::uint8_t* p = m_data + m_pos;
    m_pos += n;
    return p;
}

void FlvMemorySource::Skip(std::uint64_t n)
{
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - m_pos;
    m_pos += n < room ? n : room;
}

} // namespace flv
