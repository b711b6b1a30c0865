#include "flv/audio/WavHeader.h"

#include <cstring>

namespace flv {

namespace {

// Writes little-endian fields one after another into a buffer of the right size.
class FieldWriter
{
public:
    explicit FieldWriter(std::uint8_t* p) : m_p(p) {}
    void Tag(const char* tag)
    {
        std::memcpy(m_p, tag, 4);
        m_p += 4;
    }
    void U16(std::uint32_t v)
    {
        *m_p++ = static_cast<std::uint8_t>(v);
        *m_p++ = static_cast<std::uint8_t>(v >> 8);
    }
    void U32(std::uint32_t v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }

private:
    std::uint8_t* m_p;
};

} // namespace

bool WavHeader(const WavFormat& format, std::uint64_t dataBytes, std::vector<std::uint8_t>& out)
{
    const bool pcm = format.formatTag == kWaveFormatPcm;
    const std::uint32_t fmtSize = pcm ? 16 : 18;
    const std::uint32_t factSize = pcm ? 0 : 12;
    const std::uint32_t headerSize = 12 + 8 + fmtSize + factSize + 8;
    const std::uint64_t riffSize = headerSize - 8 + dataBytes + WavPadding(dataBytes);
    const std::uint16_t blockAlign = format.BlockAlign();
    if (riffSize > 0xFFFFFFFFu || blockAlign == 0)
        return false;
    out.assign(headerSize, 0);
    FieldWriter w(out.data());
    w.Tag("RIFF");
    w.U32(static_cast<std::uint32_t>(riffSize));
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(fmtSize);
    w.U16(format.formatTag);
    w.U16(format.channels);
    w.U32(format.sampleRate);
    w.U32(format.sampleRate * blockAlign);
    w.U16(blockAlign);
    w.U16(format.bitsPerSample);
    if (!pcm) {
        w.U16(0); // no format-specific bytes
        w.Tag("fact");
        w.U32(4);
        w.U32(static_cast<std::uint32_t>(dataBytes / blockAlign));
    }
    w.Tag("data");
    w.U32(static_cast<std::uint32_t>(dataBytes));
    return true;
}

} // namespace flv
