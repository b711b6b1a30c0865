// Ogg pages of one logical stream, made from packets: lacing, page flags,
// granule positions and the page checksum. No I/O: completed pages are
// appended to the caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace flv {

// The page checksum: CRC-32 with polynomial 0x04C11DB7, MSB first, no
// reflection, initial value and final XOR 0.
std::uint32_t OggCrc(const std::uint8_t* data, std::size_t size);

class OggPager
{
public:
    // A page is closed once it holds this much data (or 255 segments).
    static constexpr std::size_t kPageTarget = 4096;

    explicit OggPager(std::uint32_t serial) : m_serial(serial) {}

    // Adds a packet; granule is the stream's granule position at its end.
    // Pages that fill up are appended to out.
    void AddPacket(const std::uint8_t* data, std::size_t size, std::int64_t granule,
                   std::vector<std::uint8_t>& out);
    // Closes the page being filled, so the next packet starts a new one
    // (Ogg mappings put their header packets on pages of their own).
    void FlushPage(std::vector<std::uint8_t>& out);
    // Closes the stream: the last page, marked as such, even if empty.
    void Finish(std::vector<std::uint8_t>& out);

    std::uint32_t pagesWritten() const { return m_sequence; }

private:
    void EmitPage(std::vector<std::uint8_t>& out, bool last);

    std::uint32_t m_serial;
    std::uint32_t m_sequence = 0;
    std::vector<std::uint8_t> m_lacing;
    std::vector<std::uint8_t> m_data;
    bool m_continued = false;        // the page being filled begins inside a packet
    std::int64_t m_pageGranule = -1; // of the last packet that ends on it
    std::int64_t m_lastGranule = 0;
};

} // namespace flv
