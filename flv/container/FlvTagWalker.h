// One forward walk over the tags of an FLV body: Start at DataOffset, then
// Next() for each tag header. Bodies are skipped unless read with ReadBody;
// PreviousTagSize fields are passed over and never checked. The walk ends
// when a full tag header can no longer be read.
#pragma once

#include "flv/container/FlvFormat.h"
#include "flv/io/FlvByteSource.h"

namespace flv {

class FlvTagWalker
{
public:
    explicit FlvTagWalker(FlvByteSource& source) : m_source(source) {}

    // Reads and checks the file header from the start of the source (at
    // least 10 bytes, "FLV", version 1), then goes to its body.
    ScanResult Begin();
    // Goes to the body at dataOffset; the first Next() passes PreviousTagSize0.
    void Start(std::uint64_t dataOffset);
    // The next tag's header; false at the end of the data.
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

    // Offset of the current tag's header (after the walk: where the header
    // that could not be read was due).
    std::uint64_t TagOffset() const { return m_tagOffset; }
    // Once Next() has returned false: how many bytes the data lacks to end
    // its last tag (its body, PreviousTagSize or header); 0 when it ends
    // right after a PreviousTagSize.
    std::uint64_t MissingBytes() const;
    // Puts the source back where the walk stands, after another reader used it.
    void Resume() { m_source.SeekTo(m_pos); }

private:
    FlvByteSource& m_source;
    std::uint32_t m_bodyLeft = 0;
    std::uint64_t m_tagOffset = 0;
    std::uint64_t m_pos = 0; // where the source stands
};

} // namespace flv
