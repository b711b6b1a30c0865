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
// a track). A track's timestamp that goes back or jumps more than 10 s is
// moved to follow the one before it by the track's last step; when the next
// one is out of line too, every later tag moves with it, so the timeline
// stays whole.
#pragma once

#include "flv/check/FlvFindings.h"
#include "flv/container/FlvTagChain.h"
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
    static constexpr std::uint32_t kLargestStep = 10000; // ms a track may jump

    explicit CheckWalk(FlvByteSource& source) : m_source(source), m_chain(source) {}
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
    std::uint64_t timestampsMoved() const { return m_moved; }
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
        bool hasOut = false;
        std::uint64_t lastOut = 0;
        std::uint64_t step = 0;
        bool strayBefore = false; // the last timestamp was out of line
    };

    void ReportGap(const ChainItem& item);
    // Notes a change of the track's format (described by describe() only
    // then) and drops the tags that differ from the track's first.
    template <typename Describe>
    void CheckFormat(Track& track, std::uint64_t format, CheckedTag& tag, Describe describe);
    std::uint32_t Retime(Track* track, const CheckedTag& tag);
    void ReadMetaData(const std::uint8_t* body, std::size_t size, std::uint64_t offset);

    FlvByteSource& m_source;
    FlvTagChain m_chain;
    FindingList m_findings;
    FlvFacts m_facts;
    bool m_keepProperties = true;
    FlvMeasure m_measure;
    FlvIndexCheck m_index;
    std::vector<std::uint8_t> m_body;
    Track m_audio = Track("audio");
    Track m_video = Track("video");
    std::int64_t m_shift = 0; // added to every timestamp from here on
    std::uint64_t m_moved = 0;
    std::uint64_t m_droppedForFormat = 0;
};

} // namespace flv
