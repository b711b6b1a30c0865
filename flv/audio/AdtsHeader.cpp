#include "flv/audio/AdtsHeader.h"

#include "flv/bitstream/BitReader.h"
#include "flv/bitstream/FlvCodecs.h"

namespace flv {

AdtsConfigStatus ParseAdtsConfig(const std::uint8_t* asc, std::size_t size, AdtsConfig& out)
{
    BitReader bits(asc, size);
    std::uint32_t type = 0;
    if (!ReadAacObjectType(bits, type))
        return AdtsConfigStatus::Invalid;
    const std::uint32_t index = bits.Bits(4), channels = bits.Bits(4);
    if (bits.failed())
        return AdtsConfigStatus::Invalid;
    if (index == 15)
        return AdtsConfigStatus::ExplicitRate;
    if (index >= 13)
        return AdtsConfigStatus::Invalid;
    if (type == 5 || type == 29) {
        if (bits.Bits(4) == 15)
            bits.Skip(24);
        if (bits.failed() || !ReadAacObjectType(bits, type))
            return AdtsConfigStatus::Invalid;
    }
    if (type < 1 || type > 4)
        return AdtsConfigStatus::UnsupportedType;
    if (channels == 0)
        return AdtsConfigStatus::ChannelsElsewhere;
    out.profile = type - 1;
    out.frequencyIndex = index;
    out.channelConfig = channels;
    return AdtsConfigStatus::Ok;
}

int AacCoreRate(const std::uint8_t* asc, std::size_t size)
{
    AacConfig config;
    return ParseAudioSpecificConfig(asc, size, config) ? config.coreRate : 0;
}

void AdtsHeader(const AdtsConfig& config, std::size_t payloadSize,
                std::uint8_t out[kAdtsHeaderSize])
{
    const unsigned length = static_cast<unsigned>(payloadSize + kAdtsHeaderSize) & 0x1FFF;
    const unsigned fullness = 0x7FF; // variable bit rate
    out[0] = 0xFF;
    out[1] = 0xF1; // MPEG-4, layer 0, no CRC
    out[2] = static_cast<std::uint8_t>(((config.profile & 3) << 6) |
                                       ((config.frequencyIndex & 15) << 2) |
                                       ((config.channelConfig >> 2) & 1));
    out[3] = static_cast<std::uint8_t>(((config.channelConfig & 3) << 6) | (length >> 11));
    out[4] = static_cast<std::uint8_t>(length >> 3);
    out[5] = static_cast<std::uint8_t>(((length & 7) << 5) | (fullness >> 6));
    out[6] = static_cast<std::uint8_t>((fullness & 0x3F) << 2); // one raw data block
}

} // namespace flv
