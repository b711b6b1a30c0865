#include "flv/io/FlvPositionSource.h"

#include <limits>

namespace flv {

std::size_t FlvPositionSource::Read(std::uint8_t* dst, std::size_t n)
{
    std::size_t got = m_inner.Read(dst, n);
    m_position += got;
    return got;
}

const std::uint8_t* FlvPositionSource::View(std::size_t n)
{
    const std::uint8_t* p = m_inner.View(n);
    if (p)
        m_position += n;
    return p;
}

void FlvPositionSource::Skip(std::uint64_t n)
{
    m_inner.Skip(n);
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - m_position;
    m_position += n < room ? n : room;
}

void FlvPositionSource::SeekTo(std::uint64_t offset)
{
    m_inner.SeekTo(offset);
    m_position = offset;
}

std::uint64_t FlvPositionSource::Present(std::uint64_t n) const
{
    std::uint64_t size = m_inner.Size();
    if (m_position >= size)
        return 0;
    return size - m_position < n ? size - m_position : n;
}

} // namespace flv
