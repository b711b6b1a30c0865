// One walk over an FLV file's audio: the packets of its first format's
// stretch (FlvAudioStretch), each with how much of it the file holds, so
// a download cut inside a tag is read up to the cut.
#pragma once

#include "flv/container/FlvAudioStretch.h"
#include "flv/container/FlvTagWalker.h"
#include "flv/io/FlvPositionSource.h"

namespace flv {

struct AudioPacket
{
    std::uint32_t timestamp = 0;
    std::uint32_t size = 0;    // the payload's length as its tag declares it
    std::uint32_t present = 0; // how much of it the file holds
    bool cut() const { return present < size; }
};

class FlvAudioTrackReader
{
public:
    explicit FlvAudioTrackReader(FlvByteSource& source) : m_source(source), m_walker(m_source) {}
    // The packets' times on the mended timeline, as the repaired copy would
    // carry them, instead of the file's own. Set before Begin.
    void MendTimeline(bool mend) { m_walker.MendTimeline(mend); }

    // Checks the file header and goes to the first tag.
    ScanResult Begin() { return m_walker.Begin(); }
    // The next packet of the stretch; false at its end or the data's end.
    bool Next(AudioPacket& packet);
    // Up to n bytes of the current packet's payload.
    std::size_t ReadPayload(std::uint8_t* dst, std::size_t n) { return m_walker.ReadBody(dst, n); }
    // After Next returned false: walks the tags that are left (headers
    // only), so the stretch can say what it left out.
    void Finish();

    const FlvAudioStretch& stretch() const { return m_stretch; }
    // What the walk stepped over to find the tags again.
    std::string SkippedNote() const { return SkippedDamageNote(m_walker); }
    std::uint64_t position() const { return m_source.Position(); }
    std::uint64_t size() const { return m_source.Size(); }
    bool failed() const { return m_source.Failed(); }

private:
    FlvPositionSource m_source;
    FlvTagWalker m_walker;
    FlvAudioStretch m_stretch;
};

} // namespace flv
