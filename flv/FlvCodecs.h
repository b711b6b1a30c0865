// Names and rates that the first audio and video tag bodies encode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace flv {

// SoundFormat (bits 7-4 of an audio tag's first byte) to its name.
const char* AudioCodecName(unsigned soundFormat);
// CodecID (bits 3-0 of a video tag's first byte) to its name.
const char* VideoCodecName(unsigned codecId);
// The name of an enhanced video header's FourCC ("Unknown Video" if none).
const char* FourCcCodecName(const std::uint8_t fourCc[4]);

inline constexpr unsigned kSoundFormatAac = 10;

// The rate that a SoundFormat fixes by itself (Nellymoser 8/16 kHz, G.711,
// MP3 8 kHz, Speex), else the SoundRate bits' rate (5512 to 44100).
int SampleRateOf(std::uint8_t audioHeader);

// MP3 is SoundFormat 2, or 14 for its 8 kHz variant: the audio that can be
// extracted as an .mp3 file.
inline bool IsMp3AudioHeader(std::uint8_t audioHeader)
{
    unsigned format = audioHeader >> 4;
    return format == 2 || format == 14;
}

struct AacConfig
{
    int sampleRate = 0;
    int channels = 0; // 0: given elsewhere (channel configuration 0)
};

// Reads an AudioSpecificConfig; false when it is cut short or names a
// reserved sampling frequency index.
bool ParseAudioSpecificConfig(const std::uint8_t* data, std::size_t size, AacConfig& out);

} // namespace flv
