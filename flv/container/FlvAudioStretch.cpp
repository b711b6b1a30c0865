#include "flv/container/FlvAudioStretch.h"

#include "flv/bitstream/FlvCodecs.h"
#include "flv/container/FlvTagWalker.h"

#include <cstdio>

namespace flv {

namespace {

// An AudioSpecificConfig is a few bytes; more than this is not one.
constexpr std::size_t kMaxConfig = 256;

bool IsMp3(unsigned format)
{
    return format == 2 || format == 14;
}

} // namespace

bool FlvAudioStretch::SameFormat(std::uint8_t header) const
{
    unsigned a = m_header >> 4, b = header >> 4;
    if (IsMp3(a))
        return IsMp3(b);
    if (a == kSoundFormatAac || a == 11)
        return a == b;
    return header == m_header;
}

AudioTagKind FlvAudioStretch::Classify(FlvTagWalker& walker, const TagHeader& tag)
{
    if (m_ended) {
        ++m_leftOut;
        m_lastTimestamp = tag.timestamp;
        return AudioTagKind::End;
    }
    std::uint8_t first[2];
    if (tag.dataSize == 0 || walker.ReadBody(first, 1) != 1)
        return AudioTagKind::Skip;
    const unsigned format = first[0] >> 4;
    if (m_started && !SameFormat(first[0])) {
        m_ended = true;
        m_nextHeader = first[0];
        m_endTimestamp = m_lastTimestamp = tag.timestamp;
        m_leftOut = 1;
        return AudioTagKind::End;
    }
    if (format != kSoundFormatAac) {
        if (!m_started) {
            m_started = true;
            m_header = first[0];
        }
        return walker.BodyLeft() > 0 ? AudioTagKind::Packet : AudioTagKind::Skip;
    }
    if (walker.ReadBody(first + 1, 1) != 1)
        return AudioTagKind::Skip;
    if (first[1] == 1) {
        if (!m_started) {
            ++m_framesBeforeConfig;
            return AudioTagKind::Skip;
        }
        return walker.BodyLeft() > 0 ? AudioTagKind::Packet : AudioTagKind::Skip;
    }
    if (first[1] != 0)
        return AudioTagKind::Skip;
    std::vector<std::uint8_t> config(walker.BodyLeft() < kMaxConfig ? walker.BodyLeft()
                                                                    : kMaxConfig);
    config.resize(walker.ReadBody(config.data(), config.size()));
    if (!m_started) {
        m_started = true;
        m_header = first[0];
        m_aacConfig = std::move(config);
        return AudioTagKind::Config;
    }
    if (config == m_aacConfig)
        return AudioTagKind::Skip;
    m_ended = true;
    m_configChanged = true;
    m_nextHeader = first[0];
    m_endTimestamp = m_lastTimestamp = tag.timestamp;
    m_leftOut = 1;
    return AudioTagKind::End;
}

std::string FlvAudioStretch::LeftOutNote() const
{
    if (!m_ended)
        return {};
    std::string to = m_configChanged ? "AAC with another AudioSpecificConfig"
                                     : DescribeAudioHeader(m_nextHeader);
    return "audio changes from " + DescribeAudioHeader(m_header) + " to " + to + " at " +
           SecondsText(m_endTimestamp) + ": " + std::to_string(m_leftOut) + " audio tag" +
           (m_leftOut == 1 ? "" : "s") + " up to " + SecondsText(m_lastTimestamp) + " left out";
}

std::string DescribeAudioHeader(std::uint8_t header)
{
    unsigned format = header >> 4;
    std::string text = AudioCodecName(format);
    // MP3, AAC and Speex frames carry their own rate and channels.
    if (IsMp3(format) || format == kSoundFormatAac || format == 11)
        return text;
    text += ", " + std::to_string(SampleRateOf(header)) + " Hz";
    if (format == 0 || format == 3)
        text += (header & 2) ? ", 16-bit" : ", 8-bit";
    text += (header & 1) ? ", stereo" : ", mono";
    return text;
}

std::string SecondsText(std::uint64_t milliseconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%03u s",
                  static_cast<unsigned long long>(milliseconds / 1000),
                  static_cast<unsigned>(milliseconds % 1000));
    return text;
}

} // namespace flv
