// ADTS: the 7-byte header before each raw AAC frame that makes an .aac file
// playable without a container, made from the stream's AudioSpecificConfig.
#pragma once

#include <cstddef>
#include <cstdint>

namespace flv {

inline constexpr std::size_t kAdtsHeaderSize = 7;
// aac_frame_length has 13 bits and counts the header too.
inline constexpr std::size_t kAdtsMaxPayload = 8191 - kAdtsHeaderSize;

struct AdtsConfig
{
    unsigned profile = 1;        // the core object type minus 1 (1: AAC LC)
    unsigned frequencyIndex = 0; // of the core AAC rate
    unsigned channelConfig = 0;
};

enum class AdtsConfigStatus
{
    Ok,
    Invalid,          // cut short
    UnsupportedType,  // an object type ADTS cannot name (only types 1 to 4)
    ExplicitRate,     // a rate given in Hz instead of by index
    ChannelsElsewhere // channel configuration 0: the layout is in a PCE
};

// What ADTS needs from an AudioSpecificConfig. HE-AAC (types 5 and 29) is
// written as its AAC LC core, as ADTS streams carry it; decoders find the
// SBR data in the frames themselves.
AdtsConfigStatus ParseAdtsConfig(const std::uint8_t* asc, std::size_t size, AdtsConfig& out);

// The rate of an AudioSpecificConfig's core AAC stream, whose frames are
// 1024 samples long (HE-AAC doubles the rate, not the frames); 0 when it
// cannot be read.
int AacCoreRate(const std::uint8_t* asc, std::size_t size);

// The header for a frame of payloadSize bytes (at most kAdtsMaxPayload).
void AdtsHeader(const AdtsConfig& config, std::size_t payloadSize,
                std::uint8_t out[kAdtsHeaderSize]);

} // namespace flv
