// One forward walk over the tags of an FLV body, for every reader of a
// file's tags (the scan, the copies, the player's scan): Begin, then Next()
// for each tag header. It follows the chain of tags: a tag is taken when the
// PreviousTagSize after it says its size, and otherwise the chain's rules
// decide (FlvTagChain): after a tag that cannot be right (a DataSize past
// the end or one that breaks the chain, a type that is not audio, video or
// script data, a second file's header from `cat`) the walk finds the next
// good tag and goes on, and counts the bytes it stepped over. Bodies are
// skipped unless read with ReadBody.
#pragma once

#include "flv/container/FlvFormat.h"
#include "flv/container/FlvTagChain.h"
#include "flv/container/FlvTimeline.h"
#include "flv/io/FlvByteSource.h"

#include <string>

namespace flv {

class FlvTagWalker
{
public:
    explicit FlvTagWalker(FlvByteSource& source)
        : m_source(source), m_chain(source), m_timeline(source)
    {
    }
    // Next() gives the times of the mended timeline, the ones the repaired
    // copy would carry (FlvTimeline), instead of the file's own: for the
    // copies into other containers. Set before Begin.
    void MendTimeline(bool mend) { m_mend = mend; }
    const FlvTimeline& timeline() const { return m_timeline; }

    // Reads and checks the file header from the start of the source (at
    // least 10 bytes, "FLV", version 1), then goes to its body.
    ScanResult Begin();
    // Walks again from a body start that an earlier walk of the same source
    // found (its TagOffset() after Begin).
    void Start(std::uint64_t bodyStart);
    // The next tag's header (tagType: the whole byte); false at the end.
    bool Next(TagHeader& tag);
    // Up to n bytes of the current tag's body, never past its DataSize.
    std::size_t ReadBody(std::uint8_t* dst, std::size_t n);
    // Up to n bytes of the body from where the walk stands, staying there.
    std::size_t PeekBody(std::uint8_t* dst, std::size_t n);
    // The next n bytes of the body in place, moving past them, when the
    // source has them at hand and the body holds them; nullptr otherwise.
    const std::uint8_t* ViewBody(std::size_t n);
    void SkipBody(std::uint32_t n);
    std::uint32_t BodyLeft() const { return m_bodyLeft; }
    // How much of the current tag's body the file holds now: its DataSize
    // but for a tag cut by the end of the file (or cut while it is read).
    std::uint32_t BodyPresent() const { return m_whole ? m_dataSize : PresentNow(); }

    // Offset of the current tag's header (after Begin: where the body starts).
    std::uint64_t TagOffset() const { return m_tagOffset; }
    // Once Next() has returned false: how many bytes the data lacks to end
    // its last tag (its body, PreviousTagSize or header); 0 when it ends
    // right after a PreviousTagSize.
    std::uint64_t MissingBytes() const { return m_missing; }
    // The bytes stepped over so far because they hold no good tag, and in
    // how many stretches.
    std::uint64_t SkippedBytes() const { return m_skipped; }
    std::uint64_t SkippedStretches() const { return m_stretches; }
    // Puts the source back where the walk stands, after another reader used it.
    void Resume() { m_source.SeekTo(m_bodyPos); }

private:
    // The tag at m_pos when its header and the PreviousTagSize after it are
    // whole and agree: the walk's common case, one look at the file a tag.
    bool NextInChain(TagHeader& tag);
    // Any other case, decided by the chain.
    bool NextByChain(TagHeader& tag);
    // n bytes at offset, in place when the source has them at hand.
    const std::uint8_t* Look(std::uint64_t offset, std::size_t n);
    void Take(const TagHeader& tag, std::uint64_t offset, std::uint64_t next, bool whole);
    void Reset(std::uint64_t bodyStart);
    std::uint32_t PresentNow() const;
    // The tag's time on the mended timeline, for the tags the repaired copy
    // keeps (whole, readable, not its onMetaData nor an end of sequence).
    void Mend(TagHeader& tag);

    FlvByteSource& m_source;
    FlvTagChain m_chain;
    std::uint64_t m_pos = 0; // where the next tag is due
    static constexpr std::size_t kLink = kPreviousTagSizeBytes + kTagHeaderSize;
    std::uint8_t m_copy[kLink] = {};
    // The header at m_aheadAt, read with the PreviousTagSize before it.
    std::uint8_t m_ahead[kTagHeaderSize] = {};
    std::uint64_t m_aheadAt = 0;
    bool m_haveAhead = false;
    std::uint32_t m_bodyLeft = 0;
    std::uint32_t m_dataSize = 0; // of the current tag
    bool m_whole = false;         // the file held all of it when it was found
    std::uint64_t m_bodyPos = 0;  // where the walk stands in the current body
    std::uint64_t m_tagOffset = 0;
    std::uint64_t m_missing = 0;
    std::uint64_t m_skipped = 0;
    std::uint64_t m_stretches = 0;
    FlvTimeline m_timeline;
    bool m_mend = false;
};

// "stepped over 1000 bytes of damage in 1 place": what a copy says of the
// bytes its walk stepped over; empty when there were none.
std::string SkippedDamageNote(const FlvTagWalker& walker);

} // namespace flv
