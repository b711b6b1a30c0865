#include "flv/facts/FlvMeasure.h"

#include "flv/facts/FlvInfo.h"

#include "flv/bitstream/Mp3FrameHeader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace flv {

namespace {

// The first audio tag's format needs its header byte; an AAC sequence header
// (packet type, AudioSpecificConfig) tells the real rate and channels.
constexpr std::size_t kAudioProbe = 2 + 9;
// Frame type, codec or FourCC, packet type: enough to tell a picture.
constexpr std::size_t kVideoHeader = 5;
// The audio header byte and an MP3 frame header.
constexpr std::size_t kMp3Probe = 1 + 4;
// MP3 frame headers read: every tag's up to this many, then one tag in so
// many, so that a long file costs a few views more, not one a tag. A
// variable rate shows within the first seconds; one that starts after
// them is still caught by the later samples.
constexpr std::uint64_t kMp3HeadersAtStart = 64;
constexpr std::uint64_t kMp3SampleEvery = 64;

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
    if (tag.tagType == kTagAudio) {
        if (m_audioHeader == 0 || m_needAacConfig)
            return kAudioProbe;
        return WantsMp3Header() ? kMp3Probe : 0;
    }
    if (tag.tagType == kTagVideo)
        return m_probe.wanted() ? FlvPictureProbe::kBodyWanted : kVideoHeader;
    return 0;
}

void FlvMeasure::Add(const TagHeader& tag, const std::uint8_t* body, std::size_t size)
{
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
    if (tag.dataSize == 0)
        return;
    // Decided before the tag is counted, as BodyWanted decided it; a walk
    // that shows more of every body reads no more headers.
    const bool mp3Sample = m_facts.audioTags >= m_mp3SampleAt;
    ++m_facts.audioTags;
    // Only the first tags' bodies are looked at.
    if (size > 0 && !ProbeAudio(body, size))
        return;
    if (m_audioHeader == 0)
        return;
    if (mp3Sample && size >= kMp3Probe && IsMp3AudioHeader(m_audioHeader))
        AddMp3Header(body, size);
    // The latest packet is the one that ends last; its length is worked out
    // once, at the end.
    if (!m_hasAudioTime || tag.timestamp >= m_latestAudio.timestamp) {
        if (!m_hasAudioTime)
            m_facts.audioStartMs = tag.timestamp;
        m_latestAudio.timestamp = tag.timestamp;
        m_latestAudio.dataSize = tag.dataSize;
        m_latestAudio.step =
            m_hasAudioTime && tag.timestamp > m_lastAudioMs ? tag.timestamp - m_lastAudioMs : 0;
    }
    m_lastAudioMs = tag.timestamp;
    m_hasAudioTime = true;
}

bool FlvMeasure::ProbeAudio(const std::uint8_t* body, std::size_t size)
{
    if (m_audioHeader == 0) {
        m_audioSeen = true;
        m_audioHeader = body[0];
        m_sampleRate = SampleRateOf(body[0]);
        m_channels = (body[0] & 1) + 1;
        m_needAacConfig = (body[0] >> 4) == kSoundFormatAac;
        SetAudioUnit();
    }
    AacConfig aac;
    if (m_needAacConfig && size >= 2 && (body[0] >> 4) == kSoundFormatAac && body[1] == 0 &&
        ParseAudioSpecificConfig(body + 2, size - 2, aac)) {
        m_sampleRate = aac.sampleRate;
        if (aac.channels > 0)
            m_channels = aac.channels;
        m_needAacConfig = false;
        m_facts.audioProfile = AacProfileName(aac);
        // A frame is 1024 samples of the core, whatever HE-AAC makes of it.
        if (aac.coreRate > 0)
            m_audioFrameMs = 1024.0 * 1000.0 / aac.coreRate;
        return false; // a sequence header plays for no time
    }
    const unsigned format = m_audioHeader >> 4;
    Mp3FrameInfo mp3;
    if (m_audioFrameMs == 0 && (format == 2 || format == 14) && size >= 5 &&
        ParseMp3FrameHeader(body + 1, size - 1, mp3) && mp3.sampleRate > 0)
        m_audioFrameMs = mp3.samples * 1000.0 / mp3.sampleRate;
    if (format == 1 && m_adpcmCodeBits == 0 && size >= 2)
        m_adpcmCodeBits = (body[1] >> 6) + 2u;
    return true;
}

void FlvMeasure::AddMp3Header(const std::uint8_t* body, std::size_t size)
{
    Mp3FrameInfo frame;
    if (IsMp3AudioHeader(body[0]) && ParseMp3FrameHeader(body + 1, size - 1, frame)) {
        ++m_mp3Headers;
        if (m_mp3BitRate == 0) {
            m_mp3BitRate = frame.bitRate;
            m_facts.audioBitRateMode = BitRateMode::Constant;
        } else if (frame.bitRate != m_mp3BitRate) {
            // Said: no more headers are needed.
            m_facts.audioBitRateMode = BitRateMode::Variable;
            m_mp3SampleAt = std::numeric_limits<std::uint64_t>::max();
            return;
        }
    }
    // The next tag, or the next one in kMp3SampleEvery (counting from 0,
    // audioTags now counts this one).
    const std::uint64_t count = m_facts.audioTags;
    m_mp3SampleAt = m_mp3Headers < kMp3HeadersAtStart
                        ? count
                        : (count + kMp3SampleEvery - 1) / kMp3SampleEvery * kMp3SampleEvery;
}

void FlvMeasure::SetAudioUnit()
{
    const std::uint8_t header = m_audioHeader;
    const unsigned channels = (header & 1) + 1u;
    const double rate = SampleRateOf(header);
    switch (header >> 4) {
    case 0:
    case 3: // PCM: a sample a channel
        m_audioUnitBytes = ((header & 2) ? 2 : 1) * channels;
        m_audioUnitMs = 1000.0 / rate;
        break;
    case 4: // Nellymoser: 256 samples a 64-byte block
        m_audioUnitBytes = 64;
        m_audioUnitMs = 256 * 1000.0 / 16000;
        break;
    case 5:
        m_audioUnitBytes = 64;
        m_audioUnitMs = 256 * 1000.0 / 8000;
        break;
    case 6:
        m_audioUnitBytes = 64;
        m_audioUnitMs = 256 * 1000.0 / rate;
        break;
    case 7:
    case 8: // G.711: a byte a sample at 8 kHz
        m_audioUnitBytes = channels;
        m_audioUnitMs = 1000.0 / 8000;
        break;
    default:
        m_audioUnitBytes = 0;
    }
}

double FlvMeasure::AudioPacketMs(std::uint32_t dataSize) const
{
    const std::uint64_t bytes = dataSize - 1; // after the audio header byte
    if (m_audioUnitBytes)
        return static_cast<double>(bytes / m_audioUnitBytes) * m_audioUnitMs;
    if (m_audioFrameMs > 0)
        return m_audioFrameMs;
    const std::uint8_t header = m_audioHeader;
    const unsigned channels = (header & 1) + 1u;
    if (header >> 4 == 1) { // ADPCM: blocks of 4096 samples, each starting with 22 bits a channel
        if (m_adpcmCodeBits == 0)
            return 0;
        const double rate = SampleRateOf(header);
        const std::uint64_t bits = bytes * 8 >= 2 ? bytes * 8 - 2 : 0;
        const std::uint64_t block = channels * (22 + 4095 * std::uint64_t{m_adpcmCodeBits});
        std::uint64_t samples = bits / block * 4096;
        const std::uint64_t rest = bits % block;
        if (rest >= 22u * channels)
            samples += 1 + (rest - 22u * channels) / (m_adpcmCodeBits * channels);
        return static_cast<double>(samples) * 1000.0 / rate;
    }
    return 0; // Speex and the rest tell nothing here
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
    if (tag.dataSize > 0 && (!m_hasVideoTime || tag.timestamp > m_lastVideoMs)) {
        m_lastVideoMs = tag.timestamp;
        m_hasVideoTime = true;
    }
    if (header.picture) {
        if (f.pictures == 0) {
            f.firstPictureMs = tag.timestamp;
            f.videoStartMs = std::int64_t{tag.timestamp} + header.compositionTime;
        }
        f.lastPictureMs = tag.timestamp;
        ++f.pictures;
        if (header.key()) {
            if (f.keyFrames > 0 && tag.timestamp > m_lastKeyMs)
                f.longestKeyGapMs = std::max(f.longestKeyGapMs, tag.timestamp - m_lastKeyMs);
            m_lastKeyMs = tag.timestamp;
            ++f.keyFrames;
        }
    }
    if (m_probe.wanted()) {
        m_probe.Add(header, body, size);
        f.picture = m_probe.size();
    }
}

void FlvMeasure::Finish(FlvInfo& record)
{
    MeasuredFacts& f = m_facts;
    // The latest audio packet lasts its samples, or without a length of its
    // own as long as the step to it; the latest video tag lasts a frame at
    // the track's rate.
    double end = 0;
    if (m_hasAudioTime) {
        double length = AudioPacketMs(m_latestAudio.dataSize);
        if (length == 0 && m_latestAudio.step <= 1000)
            length = m_latestAudio.step;
        end = m_latestAudio.timestamp + length;
    }
    if (m_hasVideoTime) {
        const double rate = f.PictureRate();
        const double videoEnd = m_lastVideoMs + (rate > 0 ? 1000.0 / rate : 0.0);
        if (videoEnd > end)
            end = videoEnd;
    }
    f.endMs = static_cast<std::uint64_t>(std::llround(end));
    if (f.keyFrames > 0 && f.lastPictureMs > m_lastKeyMs)
        f.longestKeyGapMs = std::max(f.longestKeyGapMs, f.lastPictureMs - m_lastKeyMs);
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
    record.durationMs = static_cast<std::int64_t>(f.endMs);
    record.totalFrames = Clamp32(f.pictures);
    record.frameRate100 = Clamp32(static_cast<std::uint64_t>(std::llround(f.PictureRate() * 100)));
    // Averages over the duration; under a millisecond there is none.
    if (f.endMs > 0) {
        record.audioBitRate = Clamp32(f.audioBytes * 8000 / f.endMs);
        record.videoBitRate = Clamp32(f.videoBytes * 8000 / f.endMs);
    }
    const PictureSize& p = f.picture;
    record.videoProfile = p.profile ? p.profile : "";
    record.videoLevel = p.LevelText();
    record.chromaFormat = p.ChromaText();
    record.bitDepth = p.bitDepth;
    record.displayAspect = p.DisplayAspect();
    record.keyFrames = Clamp32(f.keyFrames);
    record.keyFrameIntervalMs = f.longestKeyGapMs;
    record.videoStartMs = f.videoStartMs;
    record.videoBytes = static_cast<std::int64_t>(f.videoBytes);
    record.audioProfile = f.audioProfile;
    record.audioBitRateMode = f.audioBitRateMode == BitRateMode::Constant   ? "CBR"
                              : f.audioBitRateMode == BitRateMode::Variable ? "VBR"
                                                                            : "";
    record.audioStartMs = f.audioStartMs;
    record.audioBytes = static_cast<std::int64_t>(f.audioBytes);
}

} // namespace flv
