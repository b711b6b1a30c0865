#include "flv/facts/FlvMeasure.h"

#include "flv/facts/FlvInfo.h"

#include <limits>

namespace flv {

namespace {

// The first audio tag's format needs its header byte; an AAC sequence header
// (packet type, AudioSpecificConfig) tells the real rate and channels.
constexpr std::size_t kAudioProbe = 2 + 9;
// Frame type, codec or FourCC, packet type: enough to tell a picture.
constexpr std::size_t kVideoHeader = 5;

std::int32_t Clamp32(std::uint64_t v)
{
    constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < kMax ? v : kMax);
}

} // namespace

double MeasuredFacts::PictureRate() const
{
    if (pictures < 2 || lastPictureMs <= firstPictureMs)
        return 0;
    return static_cast<double>(pictures - 1) * 1000.0 / (lastPictureMs - firstPictureMs);
}

std::size_t FlvMeasure::BodyWanted(const TagHeader& tag) const
{
    if (tag.tagType == kTagAudio)
        return m_audioHeader == 0 || m_needAacConfig ? kAudioProbe : 0;
    if (tag.tagType == kTagVideo)
        return m_probe.wanted() ? FlvPictureProbe::kBodyWanted : kVideoHeader;
    return 0;
}

void FlvMeasure::Add(const TagHeader& tag, const std::uint8_t* body, std::size_t size)
{
    m_facts.lastTimestamp = tag.timestamp;
    if ((tag.tagType == kTagAudio || tag.tagType == kTagVideo) &&
        tag.timestamp > m_facts.maxTimestamp)
        m_facts.maxTimestamp = tag.timestamp;
    if (tag.tagType == kTagAudio)
        AddAudio(tag, body, size);
    else if (tag.tagType == kTagVideo)
        AddVideo(tag, body, size);
}

void FlvMeasure::AddAudio(const TagHeader& tag, const std::uint8_t* body, std::size_t size)
{
    m_facts.audioBytes += tag.dataSize;
    if (tag.dataSize > 0)
        ++m_facts.audioTags;
    if (size >= 1 && m_audioHeader == 0) {
        m_audioSeen = true;
        m_audioHeader = body[0];
        m_sampleRate = SampleRateOf(body[0]);
        m_channels = (body[0] & 1) + 1;
        m_needAacConfig = (body[0] >> 4) == kSoundFormatAac;
    }
    AacConfig aac;
    if (m_needAacConfig && size >= 2 && (body[0] >> 4) == kSoundFormatAac && body[1] == 0 &&
        ParseAudioSpecificConfig(body + 2, size - 2, aac)) {
        m_sampleRate = aac.sampleRate;
        if (aac.channels > 0)
            m_channels = aac.channels;
        m_needAacConfig = false;
    }
}

void FlvMeasure::AddVideo(const TagHeader& tag, const std::uint8_t* body, std::size_t size)
{
    MeasuredFacts& f = m_facts;
    f.videoBytes += tag.dataSize;
    if (tag.dataSize > 0)
        ++f.videoTags;
    VideoTagHeader& header = m_lastVideo;
    ParseVideoTagHeader(body, size, header);
    if (size >= 1 && m_videoHeader == 0) {
        m_videoSeen = true;
        m_videoHeader = body[0];
        f.firstVideo = header;
    }
    if (header.picture) {
        if (f.pictures == 0)
            f.firstPictureMs = tag.timestamp;
        f.lastPictureMs = tag.timestamp;
        ++f.pictures;
        if (header.key())
            ++f.keyFrames;
    }
    if (m_probe.wanted()) {
        m_probe.Add(header, body, size);
        f.picture = m_probe.size();
    }
}

void FlvMeasure::Finish(FlvInfo& record) const
{
    const MeasuredFacts& f = m_facts;
    record.audioHeader = m_audioHeader;
    record.audioCodec = m_audioSeen ? AudioCodecName(m_audioHeader >> 4) : "";
    record.sampleRate = m_sampleRate;
    record.channels = m_channels;
    record.videoHeader = m_videoHeader;
    record.videoCodec = m_videoSeen ? VideoCodecName(f.firstVideo.codecKey()) : "";
    if (f.picture.known()) {
        record.width = f.picture.width;
        record.height = f.picture.height;
    }
    record.durationMs = f.lastTimestamp;
    record.totalFrames = Clamp32(f.pictures);
    // Averages over the exact duration; under a millisecond there is none.
    if (record.durationMs > 0) {
        const std::uint64_t ms = static_cast<std::uint64_t>(record.durationMs);
        record.audioBitRate = Clamp32(f.audioBytes * 8000 / ms);
        record.videoBitRate = Clamp32(f.videoBytes * 8000 / ms);
        record.frameRate100 = Clamp32(f.pictures * 100000 / ms);
    }
}

} // namespace flv
