// The first format's stretch of an FLV file's audio. Audio tags are taken
// in file order while they keep the first tag's format; the first one in
// another format ends the stretch, and what follows is only counted, so
// the copy can say what it left out. The format is the SoundFormat for MP3
// (2 and 14 alike), AAC and Speex, whose own frames say the rest, together
// with the AudioSpecificConfig for AAC; for the other formats it is the
// whole header byte, since rate, size and channels shape the output.
#pragma once

#include "flv/container/FlvFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace flv {
class FlvTagWalker;

enum class AudioTagKind
{
    Packet, // audio of the stretch: the walker is left at its payload
    Config, // the AAC sequence header that sets the stretch's format
    Skip,   // nothing to copy (empty, a repeated sequence header, AAC before its header)
    End,    // the stretch has ended (this tag and any after it are left out)
};

class FlvAudioStretch
{
public:
    // Reads what it needs of an audio tag's body from walker, which is at
    // the start of the body of tag.
    AudioTagKind Classify(FlvTagWalker& walker, const TagHeader& tag);

    bool started() const { return m_started; }
    std::uint8_t header() const { return m_header; }
    unsigned soundFormat() const { return m_header >> 4; }
    // The AudioSpecificConfig of an AAC stretch.
    const std::vector<std::uint8_t>& aacConfig() const { return m_aacConfig; }

    bool ended() const { return m_ended; }
    // AAC frames met before any sequence header, which cannot be decoded.
    std::uint64_t framesBeforeConfig() const { return m_framesBeforeConfig; }
    // "audio changes from MP3 to AAC at 5.000 s: 250 audio tags up to
    // 10.000 s left out"; empty while the stretch has not ended.
    std::string LeftOutNote() const;

private:
    bool SameFormat(std::uint8_t header) const;

    bool m_started = false;
    std::uint8_t m_header = 0;
    std::vector<std::uint8_t> m_aacConfig;
    bool m_ended = false;
    std::uint8_t m_nextHeader = 0;
    bool m_configChanged = false;
    std::uint32_t m_endTimestamp = 0;
    std::uint32_t m_lastTimestamp = 0;
    std::uint64_t m_leftOut = 0;
    std::uint64_t m_framesBeforeConfig = 0;
};

// "MP3, 44100 Hz, stereo": a header byte as a person reads it.
std::string DescribeAudioHeader(std::uint8_t header);
// "5.000 s"
std::string SecondsText(std::uint64_t milliseconds);

} // namespace flv
