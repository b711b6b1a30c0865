// The tags of a possibly damaged file, found by following the chain of tags
// and their PreviousTagSize fields. Where the chain breaks (a DataSize that
// points into garbage, bytes that are no tag, a zero-filled hole) the walk
// looks ahead for the next place where the chain holds again and reports
// the bytes in between as a gap, so one bad tag does not cost the rest of
// the file. The damage report and the repair read its items; every other
// walk reads it through FlvTagWalker.
//
// A tag is trusted when its type is audio, video or script data and its
// PreviousTagSize says its size; failing that, when its StreamID is 0 and
// the next header is plausible too (some writers get every PreviousTagSize
// wrong). Random bytes pass either test about once in 2^32.
#pragma once

#include "flv/container/FlvFormat.h"
#include "flv/io/FlvByteSource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace flv {

struct ChainItem
{
    enum class Kind
    {
        Tag, // a tag: header, body and (unless cut) its PreviousTagSize
        Gap, // bytes that belong to no tag
    };
    Kind kind = Kind::Tag;
    std::uint64_t offset = 0;          // of the tag header or the gap's first byte
    std::uint64_t length = 0;          // Gap: its bytes
    TagHeader header;                  // Tag
    bool complete = true;              // Tag: its body is in the file
    bool previousTagSizeCut = false;   // Tag: the file ends inside its PreviousTagSize
    std::uint32_t previousTagSize = 0; // Tag: the value after it, when there
    std::uint64_t missing = 0;         // bytes the file lacks to end this tag (or header)
    // Gap: the bytes start with a whole tag of a type that is not audio,
    // video or script data, right where a tag was due (header holds it).
    bool unknownTag = false;
    // Gap: fewer than 11 bytes are left, and they start like a tag header.
    bool cutHeader = false;
    // Gap: the bytes start with another file's header ("FLV", version 1),
    // where a tag was due: files joined by `cat`.
    bool secondFile = false;
};

class FlvTagChain
{
public:
    explicit FlvTagChain(FlvByteSource& source) : m_source(source) {}

    // Reads the file header; the body then starts at DataOffset when a tag
    // chain starts there, else at 9 when one starts there, else at the first
    // place a chain starts.
    ScanResult Begin();
    const FileHeader& fileHeader() const { return m_header; }
    std::uint64_t bodyStart() const { return m_bodyStart; } // where PreviousTagSize0 is
    std::uint32_t previousTagSize0() const { return m_pts0; }
    // Walks again from a body start that Begin found (of this chain or of
    // another on the same source).
    void Restart(std::uint64_t bodyStart);
    // Goes on from `offset`, where a tag is due; what Next returns from there
    // is as if the walk had come to it.
    void MoveTo(std::uint64_t offset);
    // Where the next tag is due.
    std::uint64_t position() const { return m_pos; }

    // The next tag or gap, in file order; false at the end.
    bool Next(ChainItem& item);
    // Bytes of the body of the tag last returned, from `at` within it.
    std::size_t ReadBody(std::uint64_t at, std::uint8_t* dst, std::size_t n);
    // The first n bytes of that body, in place or copied into `copy`;
    // nullptr when the body or the file is shorter.
    const std::uint8_t* PeekBody(std::size_t n, std::uint8_t* copy)
    {
        return n <= m_bodySize ? Peek(m_bodyAt, n, copy) : nullptr;
    }
    // Another file's header starts at offset ("FLV", version 1).
    bool FileHeaderAt(std::uint64_t offset);
    std::uint64_t size() const { return m_size; }
    bool failed() const { return m_source.Failed(); }

private:
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* dst, std::size_t n);
    // n bytes at offset, in place when the source has them at hand, else
    // copied into `copy`; nullptr when the file does not hold them.
    const std::uint8_t* Peek(std::uint64_t offset, std::size_t n, std::uint8_t* copy);
    bool HeaderAt(std::uint64_t offset, TagHeader& tag);
    bool U32At(std::uint64_t offset, std::uint32_t& value);
    // The PreviousTagSize at offset, with the header after it in the same
    // look where the file holds one: the next tag's header is then at hand
    // without another look at the file (the bytes at an offset are the
    // same whoever asks, so one kept header serves any walk).
    bool LinkAt(std::uint64_t offset, std::uint32_t& previous);
    // The tag at offset, whose header is given, is trusted (see above);
    // strict asks for StreamID 0 even when its PreviousTagSize is right.
    // Gives the PreviousTagSize after the tag when the file holds it.
    bool Trusted(std::uint64_t offset, const TagHeader& tag, bool strict,
                 std::uint32_t* previousTagSize);
    // The first offset from `from` on where a trusted tag starts; 0 for none.
    std::uint64_t Resync(std::uint64_t from);

    FlvByteSource& m_source;
    FileHeader m_header;
    std::uint64_t m_size = 0;
    std::uint64_t m_bodyStart = 0;
    std::uint32_t m_pts0 = 0;
    std::uint64_t m_pos = 0;    // where the next tag is due
    std::uint64_t m_bodyAt = 0; // body offset of the last tag
    std::uint64_t m_bodySize = 0;
    std::uint64_t m_noChainFrom = 0; // a resync from here on finds nothing (0: not known)
    std::uint64_t m_found = 0;       // the last place a resync found
    bool m_done = false;
    std::vector<std::uint8_t> m_scan; // resync window
    static constexpr std::size_t kLink = kPreviousTagSizeBytes + kTagHeaderSize;
    std::uint8_t m_ahead[kTagHeaderSize] = {};
    std::uint64_t m_aheadAt = 0;
    bool m_haveAhead = false;
};

} // namespace flv
