#include "flv/container/FlvMediaReader.h"

#include "flv/bitstream/FlvCodecs.h"

#include <cstring>

namespace flv {

namespace {

// A configuration record is small; more is not one.
constexpr std::size_t kMaxConfig = 64 * 1024;

std::int32_t SignedU24(const std::uint8_t* p)
{
    std::uint32_t v = ReadU24(p);
    return static_cast<std::int32_t>(v & 0x800000 ? v | 0xFF000000u : v);
}

bool KnownLegacyCodec(unsigned id)
{
    return (id >= 2 && id <= 7) || id == kCodecHevc;
}

} // namespace

bool VideoCodecKey::operator==(const VideoCodecKey& o) const
{
    return codecId == o.codecId && std::memcmp(fourCc, o.fourCc, 4) == 0;
}

std::string VideoCodecKey::Name() const
{
    if (enhanced())
        return FourCcCodecName(reinterpret_cast<const std::uint8_t*>(fourCc));
    return VideoCodecName(codecId);
}

bool FlvMediaReader::NeedsConfig() const
{
    if (m_videoKey.enhanced())
        return true;
    return m_videoKey.codecId == kCodecAvc || m_videoKey.codecId == kCodecHevc;
}

void FlvMediaReader::EndVideo(const TagHeader& tag, std::string why)
{
    m_videoEnded = true;
    m_videoEndWhy = std::move(why);
    m_videoEndTimestamp = m_videoLastTimestamp = tag.timestamp;
    m_videoLeftOut = 1;
}

std::string FlvMediaReader::VideoLeftOutNote() const
{
    if (!m_videoEnded)
        return {};
    return m_videoEndWhy + " at " + SecondsText(m_videoEndTimestamp) + ": " +
           std::to_string(m_videoLeftOut) + " video tag" + (m_videoLeftOut == 1 ? "" : "s") +
           " up to " + SecondsText(m_videoLastTimestamp) + " left out";
}

FlvMediaReader::VideoTag FlvMediaReader::ClassifyVideo(const TagHeader& tag, MediaPacket& packet)
{
    if (m_videoEnded) {
        ++m_videoLeftOut;
        m_videoLastTimestamp = tag.timestamp;
        return VideoTag::Skip;
    }
    std::uint8_t first = 0;
    if (tag.dataSize == 0 || m_walker.ReadBody(&first, 1) != 1)
        return VideoTag::Skip;
    VideoCodecKey key;
    unsigned frameType = 0;
    bool isConfig = false;
    std::int32_t cts = 0;
    if (first & 0x80) {
        frameType = (first >> 4) & 7;
        unsigned packetType = first & 0x0F;
        if (m_walker.ReadBody(reinterpret_cast<std::uint8_t*>(key.fourCc), 4) != 4)
            return VideoTag::Skip;
        if (packetType == 0) {
            isConfig = true;
        } else if (packetType == 1) {
            // Coded frames: only HEVC (and AVC) carry a composition offset.
            if (std::memcmp(key.fourCc, "hvc1", 4) == 0 ||
                std::memcmp(key.fourCc, "avc1", 4) == 0) {
                std::uint8_t b[3];
                if (m_walker.ReadBody(b, 3) != 3)
                    return VideoTag::Skip;
                cts = SignedU24(b);
            }
        } else if (packetType != 3) {
            return VideoTag::Skip; // sequence end, metadata, and what is not frames
        }
    } else {
        frameType = first >> 4;
        key.codecId = first & 0x0F;
        if (frameType == 5)
            return VideoTag::Skip; // a command frame, not a picture
        if (key.codecId == kCodecAvc || key.codecId == kCodecHevc) {
            std::uint8_t b[4];
            if (m_walker.ReadBody(b, 4) != 4 || b[0] > 1)
                return VideoTag::Skip;
            isConfig = b[0] == 0;
            cts = SignedU24(b + 1);
        }
    }
    if (!m_videoStarted) {
        m_videoStarted = true;
        m_videoKey = key;
    } else if (!(m_videoKey == key)) {
        EndVideo(tag, "video changes from " + m_videoKey.Name() + " to " + key.Name());
        return VideoTag::Skip;
    }
    // A codec nothing is known of: its stretch is passed over whole.
    if (!KnownLegacyCodec(key.codecId) && !key.enhanced())
        return VideoTag::Skip;
    if (key.codecId == kCodecVp6 || key.codecId == kCodecVp6Alpha) {
        // VP6 keeps its cropping in a byte before each frame.
        std::uint8_t adjustment = 0;
        if (m_walker.ReadBody(&adjustment, 1) != 1)
            return VideoTag::Skip;
        if (!m_videoConfigSeen) {
            m_videoConfig.assign(1, adjustment);
            m_videoConfigSeen = true;
        }
    }
    if (isConfig) {
        std::vector<std::uint8_t> config(m_walker.BodyLeft() < kMaxConfig ? m_walker.BodyLeft()
                                                                          : kMaxConfig);
        config.resize(m_walker.ReadBody(config.data(), config.size()));
        if (!m_videoConfigSeen) {
            m_videoConfig = std::move(config);
            m_videoConfigSeen = true;
        } else if (config != m_videoConfig) {
            EndVideo(tag, "the video's sequence header changes");
        }
        return VideoTag::Skip;
    }
    if (NeedsConfig() && !m_videoConfigSeen) {
        ++m_framesBeforeConfig;
        return VideoTag::Skip;
    }
    if (m_walker.BodyLeft() == 0)
        return VideoTag::Skip;
    packet.kind = MediaKind::Video;
    packet.cts = cts;
    packet.key = frameType == 1 || frameType == 4;
    return VideoTag::Packet;
}

const std::uint8_t* FlvMediaReader::ViewPayload(std::size_t n)
{
    if (n == 0 || n > m_walker.BodyLeft())
        return nullptr;
    const std::uint64_t at = m_source.Position();
    const std::uint8_t* p = m_source.View(n);
    if (!p)
        return nullptr;
    // Back to where the walker left the source, so it passes the bytes itself.
    m_source.SeekTo(at);
    m_walker.SkipBody(static_cast<std::uint32_t>(n));
    return p;
}

bool FlvMediaReader::Next(MediaPacket& packet)
{
    TagHeader tag;
    while (m_walker.Next(tag)) {
        bool found = false;
        if (tag.tagType == kTagAudio) {
            if (m_audio.Classify(m_walker, tag) == AudioTagKind::Packet) {
                packet.kind = MediaKind::Audio;
                packet.cts = 0;
                packet.key = true;
                found = true;
            }
        } else if (tag.tagType == kTagVideo) {
            found = ClassifyVideo(tag, packet) == VideoTag::Packet;
        }
        if (found) {
            packet.dts = tag.timestamp;
            packet.size = m_walker.BodyLeft();
            packet.present = static_cast<std::uint32_t>(m_source.Present(packet.size));
            return true;
        }
    }
    return false;
}

} // namespace flv
