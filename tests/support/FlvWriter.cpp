#include "FlvWriter.h"

#include <fstream>

namespace testsupport {

FlvWriter::FlvWriter()
{
    Header();
}

void FlvWriter::PutU24(std::uint32_t v)
{
    PutU8(v >> 16);
    PutU8(v >> 8);
    PutU8(v);
}

void FlvWriter::PutU32(std::uint32_t v)
{
    PutU8(v >> 24);
    PutU24(v);
}

FlvWriter& FlvWriter::Header(std::uint8_t version, std::uint8_t flags, std::uint32_t dataOffset,
                             bool previousTagSize0)
{
    std::size_t start = m_bytes.size();
    PutU8('F');
    PutU8('L');
    PutU8('V');
    PutU8(version);
    PutU8(flags);
    PutU32(dataOffset);
    while (m_bytes.size() - start < dataOffset)
        PutU8(0);
    if (previousTagSize0)
        PutU32(0);
    return *this;
}

FlvWriter& FlvWriter::Tag(std::uint8_t type, std::uint32_t timestampMs, const Bytes& body,
                          std::uint32_t dataSize, bool previousTagSize)
{
    std::uint32_t size = dataSize == kBodySize ? static_cast<std::uint32_t>(body.size()) : dataSize;
    PutU8(type);
    PutU24(size & 0xFFFFFF);
    PutU24(timestampMs & 0xFFFFFF);
    PutU8(timestampMs >> 24);
    PutU24(0);
    m_bytes.insert(m_bytes.end(), body.begin(), body.end());
    if (previousTagSize)
        PutU32(static_cast<std::uint32_t>(11 + body.size()));
    return *this;
}

FlvWriter& FlvWriter::Audio(std::uint32_t timestampMs, std::uint8_t header, const Bytes& payload)
{
    Bytes body{header};
    body.insert(body.end(), payload.begin(), payload.end());
    return Tag(8, timestampMs, body);
}

FlvWriter& FlvWriter::Video(std::uint32_t timestampMs, std::uint8_t header, const Bytes& payload)
{
    Bytes body{header};
    body.insert(body.end(), payload.begin(), payload.end());
    return Tag(9, timestampMs, body);
}

FlvWriter& FlvWriter::Script(std::uint32_t timestampMs, const std::string& name)
{
    Bytes body;
    body.reserve(3 + name.size() + 8);
    body.push_back(0x02);
    body.push_back(static_cast<std::uint8_t>(name.size() >> 8));
    body.push_back(static_cast<std::uint8_t>(name.size()));
    for (char c : name)
        body.push_back(static_cast<std::uint8_t>(c));
    // ECMA array with no properties, then the object end marker.
    for (std::uint8_t b : {0x08, 0, 0, 0, 0, 0, 0, 0x09})
        body.push_back(b);
    return Tag(18, timestampMs, body);
}

FlvWriter& FlvWriter::PreviousTagSize(std::uint32_t value)
{
    PutU32(value);
    return *this;
}

FlvWriter& FlvWriter::Raw(const Bytes& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

FlvWriter& FlvWriter::Truncate(std::size_t n)
{
    m_bytes.resize(n >= m_bytes.size() ? 0 : m_bytes.size() - n);
    return *this;
}

bool FlvWriter::WriteFile(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(m_bytes.data()),
              static_cast<std::streamsize>(m_bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

FlvWriter::Bytes FlvWriter::Pattern(std::size_t n, std::uint8_t seed)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 31 + seed);
    return b;
}

} // namespace testsupport
