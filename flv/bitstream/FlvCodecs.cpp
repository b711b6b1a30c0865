#include "flv/bitstream/FlvCodecs.h"

#include "flv/bitstream/BitReader.h"

#include <cstring>

namespace flv {

const char* AudioCodecName(unsigned soundFormat)
{
    static const char* const kNames[16] = {
        "Uncompressed", "ADPCM",       "MP3",          "Linear PCM",     "Nellymoser", "Nellymoser",
        "Nellymoser",   "G.711 A-law", "G.711 mu-law", "Unknown",        "AAC",        "Speex",
        "Unknown",      "Unknown",     "MP3",          "Device-specific"};
    return soundFormat < 16 ? kNames[soundFormat] : "Unknown";
}

const char* VideoCodecName(unsigned codecId)
{
    switch (codecId) {
    case 2:
        return "Sorenson H.263";
    case 3:
        return "Screen video";
    case 4:
        return "On2 VP6";
    case 5:
        return "On2 VP6 with alpha channel";
    case 6:
        return "Screen video V2";
    case 7:
        return "H.264/AVC";
    case 12:
        return "HEVC";
    default:
        return "Unknown Video";
    }
}

const char* FourCcCodecName(const std::uint8_t fourCc[4])
{
    struct Entry
    {
        const char* fourCc;
        const char* name;
    };
    static const Entry kEntries[] = {
        {"avc1", "H.264/AVC"}, {"hvc1", "HEVC"}, {"av01", "AV1"}, {"vp09", "VP9"}};
    for (const Entry& e : kEntries)
        if (std::memcmp(fourCc, e.fourCc, 4) == 0)
            return e.name;
    return "Unknown Video";
}

int SampleRateOf(std::uint8_t audioHeader)
{
    switch (audioHeader >> 4) {
    case 4:
    case 11:
        return 16000;
    case 5:
    case 7:
    case 8:
    case 14:
        return 8000;
    default:
        break;
    }
    static const int kRates[4] = {5512, 11025, 22050, 44100};
    return kRates[(audioHeader >> 2) & 3];
}

namespace {

bool ReadFrequency(BitReader& bits, int& rate)
{
    static const int kRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                   22050, 16000, 12000, 11025, 8000,  7350};
    std::uint32_t index = 0;
    if (!bits.Read(4, index))
        return false;
    if (index == 15) {
        std::uint32_t explicitRate = 0;
        if (!bits.Read(24, explicitRate))
            return false;
        rate = static_cast<int>(explicitRate);
        return true;
    }
    if (index >= 13)
        return false;
    rate = kRates[index];
    return true;
}

} // namespace

bool ReadAacObjectType(BitReader& bits, std::uint32_t& type)
{
    if (!bits.Read(5, type))
        return false;
    if (type == 31) {
        std::uint32_t ext = 0;
        if (!bits.Read(6, ext))
            return false;
        type = 32 + ext;
    }
    return true;
}

bool ParseAudioSpecificConfig(const std::uint8_t* data, std::size_t size, AacConfig& out)
{
    BitReader bits(data, size);
    std::uint32_t type = 0, channelConfig = 0;
    int rate = 0;
    if (!ReadAacObjectType(bits, type) || !ReadFrequency(bits, rate) ||
        !bits.Read(4, channelConfig))
        return false;
    out.coreRate = rate;
    // HE-AAC signals its output rate after the core's channel configuration.
    if (type == 5 || type == 29) {
        int extensionRate = 0;
        if (ReadFrequency(bits, extensionRate))
            rate = extensionRate;
    }
    static const int kChannels[8] = {0, 1, 2, 3, 4, 5, 6, 8};
    out.sampleRate = rate;
    out.channels = channelConfig < 8 ? kChannels[channelConfig] : 0;
    return true;
}

std::size_t ParseVideoTagHeader(const std::uint8_t* body, std::size_t size, VideoTagHeader& out)
{
    out = VideoTagHeader{};
    if (size < 1)
        return 0;
    const std::uint8_t first = body[0];
    if (first & 0x80) {
        // Enhanced: frame type in bits 6-4, PacketType in 3-0, then a FourCC.
        out.enhanced = true;
        out.frameType = (first >> 4) & 7;
        out.packetType = first & 0x0F;
        if (size < 5)
            return 0;
        out.fourCc = (std::uint32_t{body[1]} << 24) | (std::uint32_t{body[2]} << 16) |
                     (std::uint32_t{body[3]} << 8) | body[4];
        constexpr unsigned kSequenceStart = 0, kCodedFrames = 1, kCodedFramesX = 3, kMetadata = 4;
        const bool command = out.frameType == kFrameCommand && out.packetType != kMetadata;
        out.sequenceStart = !command && out.packetType == kSequenceStart;
        out.picture =
            !command && (out.packetType == kCodedFrames || out.packetType == kCodedFramesX);
        // Coded frames of AVC and HEVC carry a composition time; the X form drops it.
        const bool compositionTime = out.packetType == kCodedFrames &&
                                     (out.fourCc == FourCc("avc1") || out.fourCc == FourCc("hvc1"));
        out.dataOffset = 5 + (compositionTime ? 3 : 0);
        return out.dataOffset;
    }
    out.frameType = first >> 4;
    out.codecId = first & 0x0F;
    if (out.frameType == kFrameCommand) {
        out.dataOffset = 1;
        return 1;
    }
    if (out.codecId == kCodecAvc || out.codecId == kCodecHevc) {
        // AVCPacketType 0 is the configuration, 1 a picture, 2 the end of the sequence.
        if (size < 2)
            return 0;
        out.packetType = body[1];
        out.sequenceStart = out.packetType == 0;
        out.picture = out.packetType == 1;
        out.dataOffset = 5;
        return 5;
    }
    out.picture = true;
    out.dataOffset = 1;
    return 1;
}

std::uint64_t AudioFormatKey(const std::uint8_t* body, std::size_t size)
{
    if (size < 1)
        return 0;
    constexpr unsigned kExHeader = 9;
    if ((body[0] >> 4) != kExHeader)
        return 0x100u | body[0];
    if (size < 5)
        return 0;
    return (std::uint64_t{kExHeader} << 32) | (std::uint64_t{body[1]} << 24) |
           (std::uint64_t{body[2]} << 16) | (std::uint64_t{body[3]} << 8) | body[4];
}

} // namespace flv
