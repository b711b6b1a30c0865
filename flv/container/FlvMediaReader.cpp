#include "flv/container/FlvMediaReader.h"

#include "flv/bitstream/FlvCodecs.h"
#include "flv/container/FlvMetaData.h"

#include <algorithm>

#include <cstring>

namespace flv {

namespace {

// A configuration record is small; more is not one.
constexpr std::size_t kMaxConfig = 64 * 1024;

bool KnownLegacyCodec(unsigned id)
{
    return (id >= 2 && id <= 7) || id == kCodecHevc;
}

} // namespace

bool VideoCodecKey::operator==(const VideoCodecKey& o) const
{
    return codecId == o.codecId && std::memcmp(fourCc, o.fourCc, 4) == 0;
}

VideoCodecKey VideoCodecKey::Of(const VideoTagHeader& header)
{
    VideoCodecKey key;
    if (!header.enhanced) {
        key.codecId = header.codecId;
        return key;
    }
    for (int i = 0; i < 4; ++i)
        key.fourCc[i] = static_cast<char>(header.fourCc >> (24 - 8 * i));
    return key;
}

std::string VideoCodecKey::Name() const
{
    std::uint32_t fourCcKey = 0;
    for (int i = 0; i < 4; ++i)
        fourCcKey = (fourCcKey << 8) | static_cast<std::uint8_t>(fourCc[i]);
    return VideoCodecName(enhanced() ? fourCcKey : codecId);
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
    // The longest header: enhanced, a FourCC and a composition time.
    std::uint8_t head[8];
    const std::size_t got = m_walker.PeekBody(head, sizeof head);
    VideoTagHeader header;
    const std::size_t used = ParseVideoTagHeader(head, got, header);
    // End of sequence, command frames and metadata carry nothing to copy.
    if (used == 0 || used > got || (!header.picture && !header.sequenceStart))
        return VideoTag::Skip;
    m_walker.SkipBody(static_cast<std::uint32_t>(used));
    const VideoCodecKey key = VideoCodecKey::Of(header);
    const bool isConfig = header.sequenceStart;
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
    packet.cts = header.compositionTime;
    packet.key = header.frameType == kFrameKey || header.frameType == kFrameGeneratedKey;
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

void FlvMediaReader::ReadCuePoints(const TagHeader& tag)
{
    // Only as much as the file still holds.
    m_script.resize(static_cast<std::size_t>(m_source.Present(m_walker.BodyLeft())));
    const std::size_t got = m_walker.ReadBody(m_script.data(), m_script.size());
    const std::optional<std::string> name = ScriptDataName(m_script.data(), got);
    if (!m_metaDataSeen && name == "onMetaData") {
        m_metaDataSeen = true;
        FlvMetaData meta;
        ParseOnMetaData(m_script.data(), got, meta, false);
        for (CuePoint& point : meta.cuePoints)
            m_cuePoints.Add(std::move(point));
    } else if (name == "onCuePoint") {
        if (std::optional<CuePoint> point = ParseOnCuePoint(m_script.data(), got, tag.timestamp))
            m_cuePoints.Add(std::move(*point));
    }
}

bool FlvMediaReader::Next(MediaPacket& packet)
{
    TagHeader tag;
    while (m_walker.Next(tag)) {
        bool found = false;
        if (tag.tagType == kTagAudio || tag.tagType == kTagVideo)
            m_lastMediaMs = std::max(m_lastMediaMs, tag.timestamp);
        if (tag.tagType == kTagScript) {
            ReadCuePoints(tag);
        } else if (tag.tagType == kTagAudio) {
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
