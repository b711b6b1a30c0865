#include "PayloadBuffer.h"

#include <cstring>

namespace flv::media {

PayloadBuffer::PayloadBuffer() : m_packet(av_packet_alloc()) {}

PayloadBuffer::~PayloadBuffer()
{
    av_packet_free(&m_packet);
}

AVPacket* PayloadBuffer::Fill(std::size_t size, const Reader& read)
{
    if (!m_packet)
        return nullptr;
    // Decoders read a little past the end: that padding must be zero.
    m_bytes.resize(size + AV_INPUT_BUFFER_PADDING_SIZE);
    if (read(m_bytes.data(), size) != size)
        return nullptr;
    std::memset(m_bytes.data() + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    return Wrap(m_bytes.data(), size);
}

AVPacket* PayloadBuffer::Wrap(const std::uint8_t* data, std::size_t size)
{
    if (!m_packet)
        return nullptr;
    av_packet_unref(m_packet);
    m_packet->data = const_cast<std::uint8_t*>(data);
    m_packet->size = static_cast<int>(size);
    return m_packet;
}

} // namespace flv::media
