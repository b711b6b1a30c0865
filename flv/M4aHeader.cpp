#include "M4aHeader.h"

#include <cstring>
#include <limits>

namespace flv {

namespace {

// Frames a chunk: the table of chunk offsets stays short, and a player
// still finds a frame with one look into the sizes.
constexpr std::uint32_t kChunkFrames = 64;

class BoxWriter
{
public:
    explicit BoxWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    void U8(std::uint32_t v) { m_out.push_back(static_cast<std::uint8_t>(v)); }
    void U16(std::uint32_t v)
    {
        U8(v >> 8);
        U8(v);
    }
    void U24(std::uint32_t v)
    {
        U8(v >> 16);
        U16(v & 0xFFFF);
    }
    void U32(std::uint32_t v)
    {
        U16(v >> 16);
        U16(v & 0xFFFF);
    }
    void Tag(const char* tag) { m_out.insert(m_out.end(), tag, tag + 4); }
    void Zeros(std::size_t n) { m_out.insert(m_out.end(), n, 0); }
    void Bytes(const std::vector<std::uint8_t>& b)
    {
        m_out.insert(m_out.end(), b.begin(), b.end());
    }

    // Opens a box; Close fills in its size.
    std::size_t Open(const char* tag)
    {
        std::size_t at = m_out.size();
        U32(0);
        Tag(tag);
        return at;
    }
    std::size_t OpenFull(const char* tag, std::uint32_t flags = 0)
    {
        std::size_t at = Open(tag);
        U32(flags); // version 0
        return at;
    }
    void Close(std::size_t at)
    {
        std::uint32_t size = static_cast<std::uint32_t>(m_out.size() - at);
        for (int i = 0; i < 4; ++i)
            m_out[at + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    }
    // An MPEG-4 descriptor: its tag and one-byte size (they are small here).
    void Descriptor(std::uint8_t tag, std::size_t size)
    {
        U8(tag);
        U8(static_cast<std::uint32_t>(size));
    }
    void Matrix()
    {
        const std::uint32_t unity[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
        for (std::uint32_t v : unity)
            U32(v);
    }
    std::size_t size() const { return m_out.size(); }

private:
    std::vector<std::uint8_t>& m_out;
};

void WriteEsds(BoxWriter& w, const M4aTrack& t, std::uint32_t maxFrame,
               std::uint32_t averageBitRate)
{
    const std::size_t asc = t.audioSpecificConfig.size();
    const std::size_t decoderConfig = 13 + 2 + asc;
    const std::size_t es = 3 + 2 + decoderConfig + 3;
    std::size_t box = w.OpenFull("esds");
    w.Descriptor(0x03, es);
    w.U16(0); // ES_ID
    w.U8(0);  // no dependencies, URL or OCR
    w.Descriptor(0x04, decoderConfig);
    w.U8(0x40);            // MPEG-4 audio
    w.U8(0x05 << 2 | 1);   // audio stream, upstream 0, reserved 1
    w.U24(maxFrame);       // bufferSizeDB
    w.U32(averageBitRate); // maxBitrate: nothing better is known
    w.U32(averageBitRate);
    w.Descriptor(0x05, asc);
    w.Bytes(t.audioSpecificConfig);
    w.Descriptor(0x06, 1);
    w.U8(0x02); // SL predefined for MP4
    w.Close(box);
}

} // namespace

bool M4aHeader(const M4aTrack& t, std::vector<std::uint8_t>& out)
{
    const std::uint64_t frames = t.frameSizes.size();
    std::uint64_t dataBytes = 0;
    std::uint32_t maxFrame = 0;
    for (std::uint32_t s : t.frameSizes) {
        dataBytes += s;
        maxFrame = s > maxFrame ? s : maxFrame;
    }
    const std::uint64_t samples = frames * t.frameSamples;
    const std::uint64_t durationMs = t.sampleRate ? samples * 1000 / t.sampleRate : 0;
    if (t.sampleRate == 0 || t.audioSpecificConfig.empty() || t.audioSpecificConfig.size() > 100 ||
        samples > std::numeric_limits<std::uint32_t>::max() || dataBytes > 0xFFFFFFFFu)
        return false;
    const std::uint32_t averageBitRate =
        durationMs ? static_cast<std::uint32_t>(dataBytes * 8000 / durationMs) : 0;
    const std::uint64_t chunks = (frames + kChunkFrames - 1) / kChunkFrames;

    out.clear();
    BoxWriter w(out);
    std::size_t box = w.Open("ftyp");
    w.Tag("M4A ");
    w.U32(0x200);
    w.Tag("M4A ");
    w.Tag("mp42");
    w.Tag("isom");
    w.Close(box);

    std::size_t moov = w.Open("moov");
    box = w.OpenFull("mvhd");
    w.U32(0); // creation and modification times: unknown
    w.U32(0);
    w.U32(1000);
    w.U32(static_cast<std::uint32_t>(durationMs));
    w.U32(0x10000); // rate 1.0
    w.U16(0x100);   // volume 1.0
    w.Zeros(10);
    w.Matrix();
    w.Zeros(24);
    w.U32(2); // next track ID
    w.Close(box);

    std::size_t trak = w.Open("trak");
    box = w.OpenFull("tkhd", 7); // enabled, in the movie and its preview
    w.U32(0);
    w.U32(0);
    w.U32(1); // track ID
    w.U32(0);
    w.U32(static_cast<std::uint32_t>(durationMs));
    w.Zeros(8);
    w.U16(0);     // layer
    w.U16(1);     // alternate group: the audio
    w.U16(0x100); // volume
    w.U16(0);
    w.Matrix();
    w.U32(0); // width and height: none for sound
    w.U32(0);
    w.Close(box);

    std::size_t mdia = w.Open("mdia");
    box = w.OpenFull("mdhd");
    w.U32(0);
    w.U32(0);
    w.U32(t.sampleRate);
    w.U32(static_cast<std::uint32_t>(samples));
    w.U16(0x55C4); // "und"
    w.U16(0);
    w.Close(box);
    box = w.OpenFull("hdlr");
    w.U32(0);
    w.Tag("soun");
    w.Zeros(12);
    const char name[] = "SoundHandler";
    out.insert(out.end(), name, name + sizeof name);
    w.Close(box);

    std::size_t minf = w.Open("minf");
    box = w.OpenFull("smhd");
    w.U32(0); // balance, reserved
    w.Close(box);
    std::size_t dinf = w.Open("dinf");
    box = w.OpenFull("dref");
    w.U32(1);
    std::size_t url = w.OpenFull("url ", 1); // the data are in this file
    w.Close(url);
    w.Close(box);
    w.Close(dinf);

    std::size_t stbl = w.Open("stbl");
    box = w.OpenFull("stsd");
    w.U32(1);
    std::size_t mp4a = w.Open("mp4a");
    w.Zeros(6);
    w.U16(1); // data reference index
    w.Zeros(8);
    w.U16(t.channels);
    w.U16(16);
    w.U32(0);
    w.U32(t.sampleRate > 0xFFFF ? 0 : t.sampleRate << 16);
    WriteEsds(w, t, maxFrame, averageBitRate);
    w.Close(mp4a);
    w.Close(box);

    box = w.OpenFull("stts");
    w.U32(frames ? 1 : 0);
    if (frames) {
        w.U32(static_cast<std::uint32_t>(frames));
        w.U32(t.frameSamples);
    }
    w.Close(box);

    box = w.OpenFull("stsc");
    const std::uint32_t last = static_cast<std::uint32_t>(frames % kChunkFrames);
    const std::uint32_t fullChunks = static_cast<std::uint32_t>(frames / kChunkFrames);
    w.U32((fullChunks ? 1 : 0) + (last ? 1 : 0));
    if (fullChunks) {
        w.U32(1);
        w.U32(kChunkFrames);
        w.U32(1);
    }
    if (last) {
        w.U32(fullChunks + 1);
        w.U32(last);
        w.U32(1);
    }
    w.Close(box);

    box = w.OpenFull("stsz");
    w.U32(0); // sizes vary
    w.U32(static_cast<std::uint32_t>(frames));
    for (std::uint32_t s : t.frameSizes)
        w.U32(s);
    w.Close(box);

    box = w.OpenFull("stco");
    w.U32(static_cast<std::uint32_t>(chunks));
    // The offsets depend on the header's own size, known once this box's
    // size is: it holds one 4-byte entry a chunk.
    const std::size_t tableAt = w.size();
    w.Zeros(chunks * 4);
    w.Close(box);
    w.Close(stbl);
    w.Close(minf);
    w.Close(mdia);
    w.Close(trak);
    w.Close(moov);

    box = w.Open("mdat");
    const std::uint64_t mdatSize = 8 + dataBytes;
    for (int i = 0; i < 4; ++i)
        out[box + i] = static_cast<std::uint8_t>(mdatSize >> (24 - 8 * i));
    std::uint64_t offset = out.size();
    if (offset + dataBytes > 0xFFFFFFFFu)
        return false;
    for (std::uint64_t c = 0; c < chunks; ++c) {
        for (int i = 0; i < 4; ++i)
            out[tableAt + c * 4 + i] = static_cast<std::uint8_t>(offset >> (24 - 8 * i));
        for (std::uint64_t f = c * kChunkFrames; f < frames && f < (c + 1) * kChunkFrames; ++f)
            offset += t.frameSizes[f];
    }
    return true;
}

} // namespace flv
