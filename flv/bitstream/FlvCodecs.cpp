#include "flv/bitstream/FlvCodecs.h"

#include "flv/bitstream/BitReader.h"

namespace flv {

const char* AudioCodecName(unsigned soundFormat)
{
    static const char* const kNames[16] = {
        "Uncompressed", "ADPCM",       "MP3",          "Linear PCM",     "Nellymoser", "Nellymoser",
        "Nellymoser",   "G.711 A-law", "G.711 mu-law", "Unknown",        "AAC",        "Speex",
        "Unknown",      "Unknown",     "MP3",          "Device-specific"};
    return soundFormat < 16 ? kNames[soundFormat] : "Unknown";
}

const char* VideoCodecName(std::uint32_t codecKey)
{
    struct Entry
    {
        std::uint32_t key;
        const char* name;
    };
    static const Entry kEntries[] = {
        {kCodecSorenson, "Sorenson H.263"},
        {kCodecScreenVideo, "Screen video"},
        {kCodecVp6, "On2 VP6"},
        {kCodecVp6Alpha, "On2 VP6 with alpha channel"},
        {kCodecScreenVideo2, "Screen video V2"},
        {kCodecAvc, "H.264/AVC"},
        {kCodecHevc, "HEVC"},
        {FourCc("avc1"), "H.264/AVC"},
        {FourCc("hvc1"), "HEVC"},
        {FourCc("av01"), "AV1"},
        {FourCc("vp09"), "VP9"},
    };
    for (const Entry& e : kEntries)
        if (e.key == codecKey)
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
    const std::uint32_t index = bits.Bits(4);
    if (bits.failed())
        return false;
    if (index == 15) {
        const std::uint32_t explicitRate = bits.Bits(24);
        rate = static_cast<int>(explicitRate);
        return !bits.failed();
    }
    if (index >= 13)
        return false;
    rate = kRates[index];
    return true;
}

// After the GASpecificConfig of a core object type (1 to 4, channels
// given): the backward-compatible signalling of SBR and PS, which old
// decoders pass over.
void ReadSyncExtension(BitReader& bits, AacConfig& out)
{
    bits.Skip(1);      // frameLengthFlag
    if (bits.Flag())   // dependsOnCoreCoder
        bits.Skip(14); // coreCoderDelay
    bits.Skip(1);      // extensionFlag: none for these object types
    if (bits.bitsLeft() < 16 || bits.Bits(11) != 0x2B7)
        return;
    std::uint32_t extension = 0;
    if (!ReadAacObjectType(bits, extension) || extension != 5 || !bits.Flag())
        return;
    out.sbr = true;
    int extensionRate = 0;
    if (!ReadFrequency(bits, extensionRate))
        return;
    if (bits.bitsLeft() >= 12 && bits.Bits(11) == 0x548)
        out.ps = bits.Flag();
}

} // namespace

bool ReadAacObjectType(BitReader& bits, std::uint32_t& type)
{
    type = bits.Bits(5);
    if (type == 31)
        type = 32 + bits.Bits(6);
    return !bits.failed();
}

bool ParseAudioSpecificConfig(const std::uint8_t* data, std::size_t size, AacConfig& out)
{
    BitReader bits(data, size);
    std::uint32_t type = 0;
    int rate = 0;
    if (!ReadAacObjectType(bits, type) || !ReadFrequency(bits, rate))
        return false;
    const std::uint32_t channelConfig = bits.Bits(4);
    if (bits.failed())
        return false;
    out.coreRate = rate;
    out.objectType = type;
    // HE-AAC signals its output rate after the core's channel configuration,
    // then the core's own object type.
    if (type == 5 || type == 29) {
        out.sbr = true;
        out.ps = type == 29;
        int extensionRate = 0;
        if (ReadFrequency(bits, extensionRate))
            rate = extensionRate;
        std::uint32_t core = 0;
        if (ReadAacObjectType(bits, core))
            out.objectType = core;
    } else if (type >= 1 && type <= 4 && channelConfig != 0) {
        ReadSyncExtension(bits, out);
    }
    static const int kChannels[8] = {0, 1, 2, 3, 4, 5, 6, 8};
    out.sampleRate = rate;
    out.channels = channelConfig < 8 ? kChannels[channelConfig] : 0;
    return true;
}

std::string AacProfileName(const AacConfig& config)
{
    if (config.ps)
        return "HEv2";
    if (config.sbr)
        return "HE";
    switch (config.objectType) {
    case 1:
        return "Main";
    case 2:
        return "LC";
    case 3:
        return "SSR";
    case 4:
        return "LTP";
    case 17:
        return "ER LC";
    case 23:
        return "LD";
    case 39:
        return "ELD";
    case 42:
        return "xHE";
    default:
        return {};
    }
}

namespace {

std::int32_t SignedU24(const std::uint8_t* p)
{
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    return static_cast<std::int32_t>(v & 0x800000 ? v | 0xFF000000u : v);
}

} // namespace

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
        if (compositionTime && size >= 8)
            out.compositionTime = SignedU24(body + 5);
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
        if (size >= 5)
            out.compositionTime = SignedU24(body + 2);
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
