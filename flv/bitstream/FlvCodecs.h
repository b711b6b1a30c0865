// Names and rates that the first audio and video tag bodies encode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace flv {

// SoundFormat (bits 7-4 of an audio tag's first byte) to its name.
const char* AudioCodecName(unsigned soundFormat);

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
    int sampleRate = 0; // what a player plays at: HE-AAC's output rate where it is signalled
    int coreRate = 0;   // the AAC core's, which its frames and time stamps count in
    int channels = 0;   // 0: given elsewhere (channel configuration 0)
    // The core's audioObjectType (2 for LC), and whether spectral band
    // replication (HE-AAC) and parametric stereo (HE-AAC v2) are signalled,
    // explicitly (object types 5 and 29) or by the extension after the
    // core's configuration.
    std::uint32_t objectType = 0;
    bool sbr = false;
    bool ps = false;
};

// Reads an AudioSpecificConfig; false when it is cut short or names a
// reserved sampling frequency index.
bool ParseAudioSpecificConfig(const std::uint8_t* data, std::size_t size, AacConfig& out);

// The profile a config says: "LC", "HE", "HEv2", "Main" and the rest;
// empty for an object type without a common name.
std::string AacProfileName(const AacConfig& config);

class BitReader;
// An AudioSpecificConfig's audioObjectType, with its escape to 32 and up.
bool ReadAacObjectType(BitReader& bits, std::uint32_t& type);

inline constexpr unsigned kCodecSorenson = 2;
inline constexpr unsigned kCodecScreenVideo = 3;
inline constexpr unsigned kCodecVp6 = 4;
inline constexpr unsigned kCodecVp6Alpha = 5;
inline constexpr unsigned kCodecScreenVideo2 = 6;
inline constexpr unsigned kCodecAvc = 7;
inline constexpr unsigned kCodecHevc = 12; // the HEVC that some writers put in the legacy header

inline constexpr unsigned kFrameKey = 1;
inline constexpr unsigned kFrameGeneratedKey = 4; // a key frame a server made
inline constexpr unsigned kFrameCommand = 5;      // video info or command: no picture

// The big-endian number of a FourCC, as enhanced FLV stores it.
constexpr std::uint32_t FourCc(const char (&s)[5])
{
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

// What the first bytes of a video tag body say, legacy or enhanced.
struct VideoTagHeader
{
    bool enhanced = false;            // bit 7 of the first byte: an enhanced header
    unsigned frameType = 0;           // 1 key, 2 inter, 3 disposable, 4 generated key, 5 command
    unsigned codecId = 0;             // the legacy CodecID, 0 when enhanced
    std::uint32_t fourCc = 0;         // the enhanced FourCC, 0 when legacy
    unsigned packetType = 0;          // AVCPacketType (AVC, HEVC) or the enhanced PacketType
    bool picture = false;             // the tag carries a picture
    bool sequenceStart = false;       // the tag carries the decoder configuration
    std::size_t dataOffset = 0;       // where the configuration or the picture starts
    std::int32_t compositionTime = 0; // ms, AVC and HEVC pictures (when the bytes are there)

    bool key() const { return picture && frameType == kFrameKey; }
    // One number per codec, to tell when a stream changes codec.
    std::uint32_t codecKey() const { return enhanced ? fourCc : codecId; }
};

// The one name of a video codec, from what identifies it: a legacy CodecID
// (bits 3-0 of a video tag's first byte, below 16) or an enhanced header's
// FourCC (VideoTagHeader::codecKey(), a declared videocodecid alike);
// "Unknown Video" for what is neither.
const char* VideoCodecName(std::uint32_t codecKey);

// Reads the video header at the start of a tag body; the bytes it takes (the
// header up to the codec data), 0 when the body is too short to tell.
std::size_t ParseVideoTagHeader(const std::uint8_t* body, std::size_t size, VideoTagHeader& out);

// One number for what an audio tag's header says of its format: the whole
// first byte (format, rate, size, channels), or for the enhanced audio
// header (SoundFormat 9) its FourCC; never 0 but when the body is empty or
// cut short.
std::uint64_t AudioFormatKey(const std::uint8_t* body, std::size_t size);

} // namespace flv
