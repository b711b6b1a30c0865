// One pass over a possibly damaged file that decides, tag by tag, what a
// repaired copy keeps and what timestamp each kept tag gets, and notes
// every fault on the way. The damage report is this pass's findings; the
// repair runs it twice (to lay the copy out, then to write it) and gets the
// same decisions both times, since they depend only on the bytes.
//
// The copy keeps every whole, readable tag: it drops cut, encrypted and
// unknown tags, script data that does not parse, every onMetaData (it
// writes its own), and the tags of an audio or video track whose codec or
// sample format differs from the track's first (players decode one format
// a track). Each kept tag's time is its place on the mended timeline
// (FlvTimeline): breaks closed, sparse tracks kept, a second file's times
// after the first's.
#pragma once

#include "flv/bitstream/FlvCodecs.h"
#include "flv/check/FlvFindings.h"
#include "flv/container/FlvTagChain.h"
#include "flv/container/FlvTimeline.h"
#include "flv/facts/FlvFacts.h"
#include "flv/facts/FlvMeasure.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace flv {

struct CheckedTag
{
    std::uint64_t offset = 0;    // of its header in the file
    TagHeader header;            // as it stands (tagType: the whole byte)
    std::uint32_t timestamp = 0; // in the repaired copy
    bool keep = false;           // the repaired copy keeps it
    bool keyFrame = false;       // a whole video tag holding a key frame
    bool metaData = false;       // an onMetaData tag
};

class CheckWalk
{
public:
    static constexpr std::uint32_t kLargestStep = FlvTimeline::kLargestStep;

    explicit CheckWalk(FlvByteSource& source)
        : m_source(source), m_chain(source), m_timeline(source)
    {
    }
    // Whether facts().declared keeps the metadata's properties (the
    // repaired copy's); set before Begin.
    void KeepProperties(bool keep) { m_keepProperties = keep; }

    ScanResult Begin();
    // The next tag; gaps between tags become findings on the way.
    bool Next(CheckedTag& tag);
    // Bytes of the body of the tag last returned, from `at` within it.
    std::size_t ReadBody(std::uint64_t at, std::uint8_t* dst, std::size_t n)
    {
        return m_chain.ReadBody(at, dst, n);
    }
    // After the last tag: the findings that need the whole file.
    void Finish();

    // Of the tags kept, with their copy's timestamps; record.fileSize is the
    // file's size and the declared values are the first onMetaData's.
    const FlvFacts& facts() const { return m_facts; }
    const FindingList& findings() const { return m_findings; }
    const FileHeader& fileHeader() const { return m_chain.fileHeader(); }
    bool readFailed() const { return m_chain.failed(); }
    std::uint64_t timestampsMoved() const { return m_timeline.breaksClosed(); }
    std::uint64_t jumpsKept() const { return m_timeline.jumpsKept(); }
    std::uint64_t tracksSetBeside() const { return m_timeline.tracksSetBeside(); }
    std::uint64_t filesJoined() const { return m_joinHeaders; }
    // Of the files joined: end-of-sequence tags dropped before a joined
    // file, its sequence headers dropped as repeats, kept as its own.
    std::uint64_t endsDropped() const { return m_endsDropped; }
    std::uint64_t joinedConfigsDropped() const { return m_configsDropped; }
    std::uint64_t joinedConfigsKept() const { return m_configsKept; }
    std::uint64_t keptAudioTags() const { return m_audio.kept; }
    std::uint64_t keptVideoTags() const { return m_video.kept; }
    // Tags dropped for a codec or format other than their track's first.
    std::uint64_t droppedForFormat() const { return m_droppedForFormat; }

private:
    struct Track
    {
        explicit Track(const char* n) : name(n) {}
        const char* name;
        std::uint64_t kept = 0;
        bool hasFormat = false;
        std::uint64_t format = 0;     // of the track's first tag
        std::uint64_t lastFormat = 0; // of the tag before
        std::string lastText;         // that format, for people
        bool hasRaw = false;
        std::uint32_t lastRaw = 0;
    };

    void ReportGap(const ChainItem& item);
    // Notes a change of the track's format (described by describe() only
    // then) and drops the tags that differ from the track's first.
    template <typename Describe>
    void CheckFormat(Track& track, std::uint64_t format, CheckedTag& tag, Describe describe);
    std::uint32_t Retime(Track* track, const CheckedTag& tag);
    // A joined file's video: the end of sequence before it and a sequence
    // header that repeats the one before go. True when it read the body.
    bool JoinedVideo(const VideoTagHeader& video, CheckedTag& tag, const ChainItem& item);
    void ReadMetaData(const std::uint8_t* body, std::size_t size, std::uint64_t offset);

    FlvByteSource& m_source;
    FlvTagChain m_chain;
    FlvTimeline m_timeline;
    FindingList m_findings;
    FlvFacts m_facts;
    bool m_keepProperties = true;
    FlvMeasure m_measure;
    FlvIndexCheck m_index;
    std::vector<std::uint8_t> m_body;
    Track m_audio = Track("audio");
    Track m_video = Track("video");
    std::uint64_t m_droppedForFormat = 0;
    std::uint64_t m_joinHeaders = 0;
    std::uint64_t m_endsDropped = 0;
    std::uint64_t m_configsDropped = 0;
    std::uint64_t m_configsKept = 0;
    bool m_joinedVideo = false; // a file was joined since the last sequence header
    bool m_hasConfig = false;
    std::vector<std::uint8_t> m_config; // the last sequence header
};

} // namespace flv
