// One walk over an FLV file's audio and video packets, for copying them
// into another container: each packet with its decoding time, composition
// offset, key-frame flag and how much of it the file holds. Audio is the
// first format's stretch (FlvAudioStretch); video is likewise the stretch
// of its first codec and sequence header. Sequence headers become the
// streams' set-up data; end-of-sequence and command frames carry nothing.
#pragma once

#include "flv/bitstream/FlvCodecs.h"
#include "flv/container/FlvAudioStretch.h"
#include "flv/container/FlvCuePoints.h"
#include "flv/container/FlvTagWalker.h"
#include "flv/io/FlvPositionSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace flv {

enum class MediaKind
{
    Audio,
    Video,
};

// What identifies the video codec: a legacy CodecID, or the FourCC of an
// enhanced header.
struct VideoCodecKey
{
    unsigned codecId = 0; // 2 to 12 for legacy headers, 0 for enhanced ones
    char fourCc[5] = {};  // "avc1", "hvc1", "av01", "vp09" ...
    bool enhanced() const { return fourCc[0] != 0; }
    bool operator==(const VideoCodecKey& o) const;
    static VideoCodecKey Of(const VideoTagHeader& header);
    // "H.264/AVC", "HEVC", "Sorenson H.263" ...
    std::string Name() const;
};

struct MediaPacket
{
    MediaKind kind = MediaKind::Audio;
    std::uint32_t dts = 0; // milliseconds, TimestampExtended as the high byte
    std::int32_t cts = 0;  // composition offset in milliseconds (H.264, HEVC)
    bool key = true;
    std::uint32_t size = 0;    // the payload's declared length
    std::uint32_t present = 0; // how much of it the file holds
    bool cut() const { return present < size; }
};

class FlvMediaReader
{
public:
    explicit FlvMediaReader(FlvByteSource& source) : m_source(source), m_walker(m_source) {}

    // The packets' times: the file's own (asIs, the default), or the
    // mended timeline's, as the repaired copy would carry them. Before Begin.
    void KeepOwnTimes(bool asIs) { m_walker.MendTimeline(!asIs); }
    ScanResult Begin() { return m_walker.Begin(); }
    // The next audio or video packet in file order; false at the end.
    // Its payload is then read with ReadPayload.
    bool Next(MediaPacket& packet);
    std::size_t ReadPayload(std::uint8_t* dst, std::size_t n) { return m_walker.ReadBody(dst, n); }
    // The current packet's whole payload in place, valid until the next
    // call, when the source holds it without a copy (a file read through its
    // buffer, memory; not a mapping, which is vouched for only in copies);
    // null otherwise, and nothing is read (then ReadPayload).
    const std::uint8_t* ViewPayload(std::size_t n);

    const FlvAudioStretch& audio() const { return m_audio; }

    bool videoStarted() const { return m_videoStarted; }
    const VideoCodecKey& videoCodec() const { return m_videoKey; }
    // The sequence header (AVC, HEVC, AV1 configuration record), or VP6's
    // one adjustment byte (the cropping to the coded size).
    const std::vector<std::uint8_t>& videoConfig() const { return m_videoConfig; }
    bool videoConfigSeen() const { return m_videoConfigSeen; }
    bool videoEnded() const { return m_videoEnded; }
    // Frames left out because no sequence header came before them.
    std::uint64_t videoFramesBeforeConfig() const { return m_framesBeforeConfig; }
    std::string VideoLeftOutNote() const;

    // The cue points of the script tags walked so far (onCuePoint tags and
    // the first onMetaData's cuePoints), read on the copy's own walk, and
    // the latest time of an audio or video tag, where the last one ends.
    const CuePointList& cuePoints() const { return m_cuePoints; }
    std::uint32_t lastMediaMs() const { return m_lastMediaMs; }
    // What the walk stepped over to find the tags again.
    std::string SkippedNote() const { return SkippedDamageNote(m_walker); }
    std::uint64_t position() const { return m_source.Position(); }
    std::uint64_t size() const { return m_source.Size(); }
    bool failed() const { return m_source.Failed(); }

private:
    enum class VideoTag
    {
        Packet,
        Skip,
    };
    VideoTag ClassifyVideo(const TagHeader& tag, MediaPacket& packet);
    bool NeedsConfig() const;
    void EndVideo(const TagHeader& tag, std::string why);
    void ReadCuePoints(const TagHeader& tag);

    FlvPositionSource m_source;
    FlvTagWalker m_walker;
    FlvAudioStretch m_audio;

    bool m_videoStarted = false;
    VideoCodecKey m_videoKey;
    std::vector<std::uint8_t> m_videoConfig;
    bool m_videoConfigSeen = false;
    bool m_videoEnded = false;
    std::string m_videoEndWhy;
    std::uint32_t m_videoEndTimestamp = 0;
    std::uint32_t m_videoLastTimestamp = 0;
    std::uint64_t m_videoLeftOut = 0;
    std::uint64_t m_framesBeforeConfig = 0;
    CuePointList m_cuePoints;
    bool m_metaDataSeen = false;
    std::uint32_t m_lastMediaMs = 0;
    std::vector<std::uint8_t> m_script;
};

} // namespace flv
