// The FLV file that every copy of the core writes (the repaired copy, cuts
// and joins): the header's flags from the content, DataOffset 9, every
// PreviousTagSize right, and a fresh onMetaData first with the measured
// values and a keyframe index of the copy's own key frames (the original
// metadata's other properties, such as its title, are kept).
//
// A copy is laid out before it is written: the first pass adds each tag it
// will hold to a CopyLayout; the metadata that holds the index comes before
// the key frames it points at, so its size moves them, and since every AMF0
// number takes 8 bytes whatever its value, that size is known before the
// positions are and one layout pass suffices. The second pass writes the
// same tags through a FlvCopyWriter.
#pragma once

#include "flv/container/FlvMetaData.h"
#include "flv/facts/FlvFacts.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace flv {

// Takes the copy's bytes in order; false stops the copy.
using CopySink = std::function<bool(const std::uint8_t*, std::size_t)>;

struct CopyKeyFrame
{
    std::uint64_t at; // offset in the copy, counted from its first tag after the metadata
    std::uint32_t ms;
};

// The copy's key frames, thinned to every 2^k-th when there are more than
// the metadata can hold, so neither memory nor the index grows without end.
class CopyIndex
{
public:
    void Add(std::uint64_t at, std::uint32_t ms);
    const std::vector<CopyKeyFrame>& entries() const { return m_entries; }

private:
    void Thin();
    std::vector<CopyKeyFrame> m_entries;
    std::uint64_t m_stride = 1;
    std::uint64_t m_seen = 0;
};

// What the first pass finds: the copy's content, measured, and its layout.
struct CopyLayout
{
    FlvFacts facts; // of the copy's tags, with their new timestamps
    bool audio = false;
    bool video = false;
    std::uint64_t endMs = 0;
    std::uint64_t tags = 0;
    std::uint64_t tagBytes = 0; // the kept tags with their PreviousTagSizes
    CopyIndex index;
    // Properties the copy states instead of the original's of the same name
    // (cue points moved with a cut); an empty value drops the original's.
    std::vector<FlvMetaData::Property> overrides;
    // The original onMetaData's body, whose properties the copy passes on
    // as they stand, one at a time; when empty, facts.declared.properties.
    std::vector<std::uint8_t> originalMetaData;

    // Each property of the original metadata, in its order.
    void ForEachOriginal(const MetaDataVisitor& visit) const;

    // One more tag of the copy, with its body's size.
    void AddTag(std::uint32_t bodySize, std::uint32_t ms, bool keyFrame);
};

// The onMetaData body: the index shrinks (then the other keys go) until it
// fits in a tag; indexed: the entries it kept.
std::vector<std::uint8_t> CopyMetaData(const CopyLayout& layout, std::size_t& indexed);

// The copy's bytes, buffered for the sink in pieces of up to 1 MiB.
class FlvCopyWriter
{
public:
    // expected: the copy's whole size, so a small copy takes no large buffer.
    FlvCopyWriter(const CopySink& sink, std::uint64_t expected);
    // The file header and the metadata tag.
    bool Begin(const CopyLayout& layout, const std::vector<std::uint8_t>& metaData);
    // A tag in three steps: its header, its body in pieces, its end.
    bool TagHeader(std::uint8_t type, std::uint32_t bodySize, std::uint32_t ms);
    bool Body(const std::uint8_t* data, std::size_t n) { return Put(data, n); }
    bool EndTag(std::uint32_t bodySize);
    bool Flush();
    std::uint64_t written() const { return m_written; }
    // The size the copy will have after a metadata body of this size.
    static std::uint64_t Expected(const CopyLayout& layout, std::size_t metaDataBody);
    // Room to read a body into before passing it to Body.
    std::uint8_t* scratch() { return m_scratch.data(); }
    std::size_t scratchSize() const { return m_scratch.size(); }

private:
    bool Put(const std::uint8_t* data, std::size_t n);

    const CopySink& m_sink;
    std::size_t m_capacity;
    std::vector<std::uint8_t> m_buffer;
    std::vector<std::uint8_t> m_scratch;
    std::uint64_t m_written = 0;
};

} // namespace flv
