#include "flv/audio/FlvAudioTrackReader.h"

namespace flv {

bool FlvAudioTrackReader::Next(AudioPacket& packet)
{
    TagHeader tag;
    while (m_walker.Next(tag)) {
        if (tag.tagType != kTagAudio)
            continue;
        switch (m_stretch.Classify(m_walker, tag)) {
        case AudioTagKind::Packet:
            packet.timestamp = tag.timestamp;
            packet.size = m_walker.BodyLeft();
            packet.present = static_cast<std::uint32_t>(m_source.Present(packet.size));
            return true;
        case AudioTagKind::End:
            return false;
        case AudioTagKind::Config:
        case AudioTagKind::Skip:
            break;
        }
    }
    return false;
}

void FlvAudioTrackReader::Finish()
{
    if (!m_stretch.ended())
        return;
    TagHeader tag;
    while (m_walker.Next(tag))
        if (tag.tagType == kTagAudio)
            m_stretch.Classify(m_walker, tag);
}

} // namespace flv
