// The 4-byte header of an MPEG audio frame (layers I to III, MPEG-1, 2 and
// 2.5): its length, samples, rate and channels. FLV's MP3 tags mostly hold
// one whole frame each; this tells when one does, so the frame can be
// copied as it is without cutting the data again.
#pragma once

#include <cstddef>
#include <cstdint>

namespace flv {

struct Mp3FrameInfo
{
    std::uint32_t length = 0; // bytes, header included
    std::uint32_t samples = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t channels = 0;
    std::uint32_t bitRate = 0; // bits a second, from the bit-rate index
};

// False when data does not start with a valid header of a known length
// (free-format frames, reserved fields).
bool ParseMp3FrameHeader(const std::uint8_t* data, std::size_t size, Mp3FrameInfo& out);

} // namespace flv
