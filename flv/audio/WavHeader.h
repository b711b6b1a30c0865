// The RIFF/WAVE header in front of stored samples: PCM and the G.711
// formats, whose samples are bytes as they are.
#pragma once

#include <cstdint>
#include <vector>

namespace flv {

inline constexpr std::uint16_t kWaveFormatPcm = 1;
inline constexpr std::uint16_t kWaveFormatAlaw = 6;
inline constexpr std::uint16_t kWaveFormatMulaw = 7;

struct WavFormat
{
    std::uint16_t formatTag = kWaveFormatPcm;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 16; // 8-bit PCM is unsigned, as in FLV
    std::uint16_t BlockAlign() const
    {
        return static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    }
};

// The bytes before dataBytes of samples: the RIFF header, "fmt " (with a
// "fact" chunk for the non-PCM tags, as RIFF asks) and the "data" chunk
// header. False when the sizes do not fit RIFF's 32 bits.
bool WavHeader(const WavFormat& format, std::uint64_t dataBytes, std::vector<std::uint8_t>& out);

// RIFF chunks end on an even byte: one pad byte after odd-sized data.
inline std::size_t WavPadding(std::uint64_t dataBytes)
{
    return dataBytes % 2;
}

} // namespace flv
