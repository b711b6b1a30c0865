#include "flv/audio/M4aHeader.h"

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

namespace {

struct Totals
{
    std::uint64_t frames = 0;
    std::uint64_t dataBytes = 0;
    std::uint32_t maxFrame = 0;
    std::uint64_t samples = 0;
    std::uint64_t durationMs = 0;
    std::uint32_t averageBitRate = 0;
    std::uint64_t chunks = 0;
};

bool Count(const M4aTrack& t, Totals& n)
{
    n.frames = t.frameSizes.size();
    for (std::uint32_t s : t.frameSizes) {
        n.dataBytes += s;
        n.maxFrame = s > n.maxFrame ? s : n.maxFrame;
    }
    n.samples = n.frames * t.frameSamples;
    n.durationMs = t.sampleRate ? n.samples * 1000 / t.sampleRate : 0;
    if (t.sampleRate == 0 || t.audioSpecificConfig.empty() || t.audioSpecificConfig.size() > 100 ||
        n.samples > std::numeric_limits<std::uint32_t>::max() || n.dataBytes > 0xFFFFFFFFu)
        return false;
    n.averageBitRate =
        n.durationMs ? static_cast<std::uint32_t>(n.dataBytes * 8000 / n.durationMs) : 0;
    n.chunks = (n.frames + kChunkFrames - 1) / kChunkFrames;
    return true;
}

// Appends "moov"; the chunk offset table is left zero at the offset returned.
std::size_t WriteMovie(std::vector<std::uint8_t>& out, const M4aTrack& t, const Totals& n)
{
    BoxWriter w(out);
    const std::uint64_t frames = n.frames, samples = n.samples, durationMs = n.durationMs,
                        chunks = n.chunks;
    const std::uint32_t maxFrame = n.maxFrame, averageBitRate = n.averageBitRate;
    std::size_t moov = w.Open("moov");
    std::size_t box = w.OpenFull("mvhd");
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
    return tableAt;
}

// Points the chunk offsets at frames laid back to back from dataOffset on.
bool FillChunkOffsets(std::vector<std::uint8_t>& out, std::size_t tableAt, const M4aTrack& t,
                      const Totals& n, std::uint64_t dataOffset)
{
    if (dataOffset + n.dataBytes > 0xFFFFFFFFu)
        return false;
    std::uint64_t offset = dataOffset;
    for (std::uint64_t c = 0; c < n.chunks; ++c) {
        for (int i = 0; i < 4; ++i)
            out[tableAt + c * 4 + i] = static_cast<std::uint8_t>(offset >> (24 - 8 * i));
        for (std::uint64_t f = c * kChunkFrames; f < n.frames && f < (c + 1) * kChunkFrames; ++f)
            offset += t.frameSizes[f];
    }
    return true;
}

} // namespace

void M4aFileType(std::vector<std::uint8_t>& out)
{
    BoxWriter w(out);
    std::size_t box = w.Open("ftyp");
    w.Tag("M4A ");
    w.U32(0x200);
    w.Tag("M4A ");
    w.Tag("mp42");
    w.Tag("isom");
    w.Close(box);
}

void M4aMediaData(std::uint64_t dataBytes, std::uint8_t out[8])
{
    const std::uint64_t size = 8 + dataBytes;
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    std::memcpy(out + 4, "mdat", 4);
}

bool M4aMovie(const M4aTrack& t, std::uint64_t dataOffset, std::vector<std::uint8_t>& out)
{
    Totals n;
    if (!Count(t, n))
        return false;
    out.clear();
    std::size_t tableAt = WriteMovie(out, t, n);
    return FillChunkOffsets(out, tableAt, t, n, dataOffset);
}

bool M4aHeader(const M4aTrack& t, std::vector<std::uint8_t>& out)
{
    Totals n;
    if (!Count(t, n))
        return false;
    out.clear();
    M4aFileType(out);
    std::size_t tableAt = WriteMovie(out, t, n);
    std::uint8_t mdat[8];
    M4aMediaData(n.dataBytes, mdat);
    out.insert(out.end(), mdat, mdat + 8);
    return FillChunkOffsets(out, tableAt, t, n, out.size());
}

} // namespace flv
