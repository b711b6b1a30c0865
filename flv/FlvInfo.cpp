#include "FlvInfo.h"

#include "FlvAudioExtractor.h"
#include "FlvCodecs.h"
#include "FlvFileReader.h"
#include "FlvMemorySource.h"
#include "FlvTagWalker.h"

#include <limits>

using namespace flv;

namespace {

std::int32_t Clamp32(std::uint64_t v)
{
    constexpr std::uint64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < kMax ? v : kMax);
}

// The first-tag details that need more than the header byte: the FourCC of
// an enhanced video header, an AAC sequence header's AudioSpecificConfig.
constexpr std::size_t kAudioProbe = 2 + 9;
constexpr std::size_t kVideoProbe = 5;

} // namespace

void FlvInfo::Reset()
{
    *this = FlvInfo();
}

int FlvInfo::Scan(const std::string& filePath)
{
    return ScanFile(filePath).accepted() ? 1 : 0;
}

ScanResult FlvInfo::ScanFile(const std::string& filePath)
{
    Reset();
    path = filePath;
    FlvFileReader reader;
    if (!reader.Open(filePath))
        return reader.refusal();
    ScanResult result = ScanSource(reader);
    // A file cut while it was read: what was read counts, and the size is
    // the one it was found to have.
    if (static_cast<std::int64_t>(reader.Size()) < fileSize)
        fileSize = static_cast<std::int64_t>(reader.Size());
    return result;
}

ScanResult FlvInfo::ScanBuffer(const std::uint8_t* data, std::size_t size)
{
    Reset();
    FlvMemorySource source(data, size);
    return ScanSource(source);
}

ScanResult FlvInfo::ScanSource(FlvByteSource& source)
{
    fileSize = static_cast<std::int64_t>(source.Size());
    FlvTagWalker walker(source);
    ScanResult result = walker.Begin();
    if (!result.accepted())
        return result;

    std::uint64_t audioBytes = 0, videoBytes = 0, videoTags = 0;
    std::uint32_t lastTimestamp = 0;
    bool needAacConfig = false;
    TagHeader tag;
    while (walker.Next(tag)) {
        lastTimestamp = tag.timestamp;
        if (tag.tagType == kTagAudio) {
            audioBytes += tag.dataSize;
            if (audioHeader == 0 || needAacConfig) {
                std::uint8_t body[kAudioProbe];
                std::size_t n = walker.ReadBody(body, kAudioProbe);
                if (n >= 1 && audioHeader == 0) {
                    audioHeader = body[0];
                    audioCodec = AudioCodecName(body[0] >> 4);
                    sampleRate = SampleRateOf(body[0]);
                    channels = (body[0] & 1) + 1;
                    needAacConfig = (body[0] >> 4) == kSoundFormatAac;
                }
                // The first AAC sequence header tells the real rate and channels.
                AacConfig aac;
                if (needAacConfig && n >= 2 && (body[0] >> 4) == kSoundFormatAac && body[1] == 0 &&
                    ParseAudioSpecificConfig(body + 2, n - 2, aac)) {
                    sampleRate = aac.sampleRate;
                    if (aac.channels > 0)
                        channels = aac.channels;
                    needAacConfig = false;
                }
            }
        } else if (tag.tagType == kTagVideo) {
            videoBytes += tag.dataSize;
            ++videoTags;
            if (videoHeader == 0) {
                std::uint8_t body[kVideoProbe];
                std::size_t n = walker.ReadBody(body, kVideoProbe);
                if (n >= 1) {
                    videoHeader = body[0];
                    if (body[0] & 0x80)
                        videoCodec = n >= 5 ? FourCcCodecName(body + 1) : VideoCodecName(0);
                    else
                        videoCodec = VideoCodecName(body[0] & 0x0F);
                }
            }
        }
    }

    durationMs = lastTimestamp;
    totalFrames = Clamp32(videoTags);
    std::int64_t wholeSeconds = durationMs / 1000;
    if (wholeSeconds > 0) {
        std::uint64_t s = static_cast<std::uint64_t>(wholeSeconds);
        audioBitRate = Clamp32(audioBytes * 8 / s);
        videoBitRate = Clamp32(videoBytes * 8 / s);
        frameRate100 = Clamp32(videoTags * 100 / s);
    }
    return result;
}

int FlvInfo::ExtractAudio(const std::string& outPath) const
{
    return ExtractAudioFile(path, outPath).ok() ? 1 : 0;
}
