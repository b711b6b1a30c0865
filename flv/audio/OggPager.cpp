#include "flv/audio/OggPager.h"

#include <array>

namespace flv {

namespace {

const std::array<std::uint32_t, 256>& CrcTable()
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

void Put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

std::uint32_t OggCrc(const std::uint8_t* data, std::size_t size)
{
    const auto& table = CrcTable();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

void OggPager::AddPacket(const std::uint8_t* data, std::size_t size, std::int64_t granule,
                         std::vector<std::uint8_t>& out)
{
    std::size_t done = 0;
    // A packet is its bytes in segments of 255 and a last one of fewer (even 0).
    while (true) {
        std::size_t segment = size - done < 255 ? size - done : 255;
        m_lacing.push_back(static_cast<std::uint8_t>(segment));
        m_data.insert(m_data.end(), data + done, data + done + segment);
        done += segment;
        bool ends = segment < 255;
        if (ends) {
            m_pageGranule = granule;
            m_lastGranule = granule;
        }
        if (m_lacing.size() == 255) {
            EmitPage(out, false);
            m_continued = !ends;
        }
        if (ends)
            break;
    }
    if (m_data.size() >= kPageTarget)
        EmitPage(out, false);
}

void OggPager::FlushPage(std::vector<std::uint8_t>& out)
{
    if (!m_lacing.empty())
        EmitPage(out, false);
}

void OggPager::Finish(std::vector<std::uint8_t>& out)
{
    if (m_lacing.empty())
        m_pageGranule = m_lastGranule;
    EmitPage(out, true);
}

void OggPager::EmitPage(std::vector<std::uint8_t>& out, bool last)
{
    const std::size_t start = out.size();
    const std::size_t headerSize = 27 + m_lacing.size();
    out.resize(start + headerSize);
    std::uint8_t* h = out.data() + start;
    h[0] = 'O';
    h[1] = 'g';
    h[2] = 'g';
    h[3] = 'S';
    h[4] = 0; // version
    h[5] = static_cast<std::uint8_t>((m_continued ? 1 : 0) | (m_sequence == 0 ? 2 : 0) |
                                     (last ? 4 : 0));
    std::uint64_t granule = static_cast<std::uint64_t>(m_pageGranule);
    Put32(h + 6, static_cast<std::uint32_t>(granule));
    Put32(h + 10, static_cast<std::uint32_t>(granule >> 32));
    Put32(h + 14, m_serial);
    Put32(h + 18, m_sequence);
    Put32(h + 22, 0);
    h[26] = static_cast<std::uint8_t>(m_lacing.size());
    for (std::size_t i = 0; i < m_lacing.size(); ++i)
        h[27 + i] = m_lacing[i];
    out.insert(out.end(), m_data.begin(), m_data.end());
    Put32(out.data() + start + 22, OggCrc(out.data() + start, out.size() - start));
    ++m_sequence;
    m_lacing.clear();
    m_data.clear();
    m_continued = false;
    m_pageGranule = -1;
}

} // namespace flv
