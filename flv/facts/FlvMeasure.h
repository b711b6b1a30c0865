// What the tags of a file hold, added up tag by tag in file order: the
// numbers behind the scanner's record (codecs, duration, byte totals,
// pictures) and the measured facts that its metadata is compared with. The
// record's scan and the damage report's walk both feed it, so both measure
// the same way.
#pragma once

#include "flv/bitstream/FlvCodecs.h"
#include "flv/bitstream/FlvPictureProbe.h"
#include "flv/bitstream/FlvPictureSize.h"
#include "flv/container/FlvFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace flv {

struct FlvInfo;

// Whether an MP3 track's frames all have one bit rate, as far as the frame
// headers looked at tell.
enum class BitRateMode
{
    Unknown,
    Constant,
    Variable,
};

struct MeasuredFacts
{
    std::uint64_t audioTags = 0; // tags with a body
    std::uint64_t videoTags = 0;
    std::uint64_t audioBytes = 0; // whole DataSize values, one-byte headers included
    std::uint64_t videoBytes = 0;
    std::uint64_t pictures = 0; // video tags that carry a picture
    std::uint64_t keyFrames = 0;
    // The longest time from a key picture to the next, or from the last one
    // to the last picture: how far back a seek may have to start decoding.
    std::uint32_t longestKeyGapMs = 0;
    // When the tracks start: the first picture's presentation time (its
    // tag's time and composition offset), the first audio packet that plays
    // (an AAC sequence header does not).
    std::optional<std::int64_t> videoStartMs;
    std::optional<std::int64_t> audioStartMs;
    std::string audioProfile;                            // AAC, from its AudioSpecificConfig
    BitRateMode audioBitRateMode = BitRateMode::Unknown; // MP3 only
    std::uint32_t firstPictureMs = 0;
    std::uint32_t lastPictureMs = 0;
    std::uint32_t maxTimestamp = 0; // the latest of any audio or video tag
    // The end of the media: the latest end of an audio or video packet (its
    // time plus its own length). Script tags never set it.
    std::uint64_t endMs = 0;
    PictureSize picture; // from the bitstream; unknown when not found
    // Of the first video tag with a header (the first audio and video tags'
    // formats are the record's: FlvInfo's codecs, rate and channels).
    VideoTagHeader firstVideo;

    bool hasAudio() const { return audioTags > 0; }
    bool hasVideo() const { return videoTags > 0; }
    // Frames a second from the pictures' own times, (frames - 1) over the
    // time from the first to the last, the rate an encoder declares; 0 with
    // fewer than two pictures.
    double PictureRate() const;
};

class FlvMeasure
{
public:
    // How many body bytes Add needs to see of a tag with this header.
    std::size_t BodyWanted(const TagHeader& tag) const;
    // One tag: its header and the first `size` bytes of its body (fewer than
    // wanted when the body is shorter or cut by the end of the file).
    void Add(const TagHeader& tag, const std::uint8_t* body, std::size_t size);
    // The scanner's fields of the record: codecs, duration, rates, frames.
    void Finish(FlvInfo& record);

    // After Finish, with endMs.
    const MeasuredFacts& facts() const { return m_facts; }
    // The header of the last video tag added.
    const VideoTagHeader& lastVideo() const { return m_lastVideo; }

private:
    void AddAudio(const TagHeader& tag, const std::uint8_t* body, std::size_t size);
    void AddVideo(const TagHeader& tag, const std::uint8_t* body, std::size_t size);
    // The first audio tags: the track's format, its frames' length. False
    // for a tag that plays for no time (a sequence header).
    bool ProbeAudio(const std::uint8_t* body, std::size_t size);
    void SetAudioUnit();
    // MP3: the frame header of some tags, enough to tell a variable bit rate.
    bool WantsMp3Header() const
    {
        return m_facts.audioTags >= m_mp3SampleAt && IsMp3AudioHeader(m_audioHeader);
    }
    void AddMp3Header(const std::uint8_t* body, std::size_t size);
    // How long an audio packet of the track's first format and this DataSize
    // plays, in ms; 0 when its format does not tell.
    double AudioPacketMs(std::uint32_t dataSize) const;

    MeasuredFacts m_facts;
    // The first audio and video tags, as the record shows them (a header
    // byte of 0 is looked at again in the next tag).
    bool m_audioSeen = false;
    bool m_videoSeen = false;
    std::uint8_t m_audioHeader = 0;
    int m_sampleRate = 0;
    int m_channels = 0;
    std::uint8_t m_videoHeader = 0;
    double m_audioFrameMs = 0;    // MP3, AAC: one frame's length
    unsigned m_adpcmCodeBits = 0; // ADPCM: bits a sample
    // PCM, Nellymoser, G.711: a packet's length from its size, in units of
    // so many bytes lasting so long.
    std::uint32_t m_audioUnitBytes = 0;
    double m_audioUnitMs = 0;
    std::uint32_t m_lastAudioMs = 0; // of the audio tag before
    bool m_hasAudioTime = false;
    struct
    {
        std::uint32_t timestamp = 0;
        std::uint32_t dataSize = 0;
        std::uint32_t step = 0; // from the audio tag before it
    } m_latestAudio;
    std::uint32_t m_mp3BitRate = 0;  // of the first frame header read
    std::uint64_t m_mp3Headers = 0;  // frame headers read
    std::uint64_t m_mp3SampleAt = 0; // the audio tag (counted from 0) read next
    std::uint32_t m_lastKeyMs = 0;
    std::uint32_t m_lastVideoMs = 0; // the latest video tag's time
    bool m_hasVideoTime = false;
    FlvPictureProbe m_probe;
    VideoTagHeader m_lastVideo;
    bool m_needAacConfig = false;
};

} // namespace flv
