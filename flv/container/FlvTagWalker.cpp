#include "flv/container/FlvTagWalker.h"

namespace flv {

ScanResult FlvTagWalker::Begin()
{
    ScanResult result;
    std::uint8_t bytes[kFileHeaderSize];
    FileHeader header;
    m_source.SeekTo(0);
    if (m_source.Size() < 10 || m_source.Read(bytes, sizeof bytes) != sizeof bytes) {
        result.status = ScanStatus::TooShort;
        return result;
    }
    ParseFileHeader(bytes, sizeof bytes, header);
    if (!header.signatureOk) {
        result.status = ScanStatus::NotFlv;
    } else if (header.version != 1) {
        result.status = ScanStatus::BadVersion;
        result.version = header.version;
    } else {
        Start(header.dataOffset);
    }
    return result;
}

void FlvTagWalker::Start(std::uint64_t dataOffset)
{
    m_source.SeekTo(dataOffset);
    m_bodyLeft = 0;
    m_pos = dataOffset;
    m_tagOffset = dataOffset;
}

bool FlvTagWalker::Next(TagHeader& tag)
{
    m_source.Skip(std::uint64_t{m_bodyLeft} + kPreviousTagSizeBytes);
    m_pos += std::uint64_t{m_bodyLeft} + kPreviousTagSizeBytes;
    m_tagOffset = m_pos;
    m_bodyLeft = 0;
    const std::uint8_t* header = m_source.View(kTagHeaderSize);
    std::uint8_t copy[kTagHeaderSize];
    if (!header) {
        if (m_source.Read(copy, sizeof copy) != sizeof copy)
            return false;
        header = copy;
    }
    ParseTagHeader(header, kTagHeaderSize, tag);
    m_bodyLeft = tag.dataSize;
    m_pos += kTagHeaderSize;
    return true;
}

std::uint64_t FlvTagWalker::MissingBytes() const
{
    const std::uint64_t size = m_source.Size();
    if (m_tagOffset >= size)
        return m_tagOffset - size;
    const std::uint64_t left = size - m_tagOffset;
    return left < kTagHeaderSize ? kTagHeaderSize - left : 0;
}

std::size_t FlvTagWalker::ReadBody(std::uint8_t* dst, std::size_t n)
{
    if (n > m_bodyLeft)
        n = m_bodyLeft;
    std::size_t got = m_source.Read(dst, n);
    m_pos += got;
    m_bodyLeft -= static_cast<std::uint32_t>(got);
    if (got < n) {
        // The data ended inside the body: the walk goes on from where the
        // body would have ended, as a skip would.
        m_pos += m_bodyLeft;
        m_source.Skip(m_bodyLeft);
        m_bodyLeft = 0;
    }
    return got;
}

std::size_t FlvTagWalker::PeekBody(std::uint8_t* dst, std::size_t n)
{
    if (n > m_bodyLeft)
        n = m_bodyLeft;
    const std::size_t got = m_source.Read(dst, n);
    m_source.SeekTo(m_pos);
    return got;
}

const std::uint8_t* FlvTagWalker::ViewBody(std::size_t n)
{
    if (n > m_bodyLeft)
        return nullptr;
    const std::uint8_t* p = m_source.View(n);
    if (p) {
        m_pos += n;
        m_bodyLeft -= static_cast<std::uint32_t>(n);
    }
    return p;
}

void FlvTagWalker::SkipBody(std::uint32_t n)
{
    if (n > m_bodyLeft)
        n = m_bodyLeft;
    m_source.Skip(n);
    m_pos += n;
    m_bodyLeft -= n;
}

} // namespace flv
