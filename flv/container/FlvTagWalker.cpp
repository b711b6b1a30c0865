#include "flv/container/FlvTagWalker.h"

#include "flv/bitstream/FlvCodecs.h"

#include <cstring>

namespace flv {

namespace {

bool PlausibleType(std::uint8_t type)
{
    const unsigned kind = type & 0x1F;
    return (type & 0xC0) == 0 && (kind == kTagAudio || kind == kTagVideo || kind == kTagScript);
}

} // namespace

void FlvTagWalker::Reset(std::uint64_t bodyStart)
{
    m_pos = bodyStart + kPreviousTagSizeBytes;
    m_haveAhead = false;
    m_bodyLeft = m_dataSize = 0;
    m_whole = false;
    m_missing = m_skipped = m_stretches = 0;
    m_tagOffset = m_bodyPos = bodyStart;
    m_timeline.Reset();
}

ScanResult FlvTagWalker::Begin()
{
    ScanResult result = m_chain.Begin();
    Reset(m_chain.bodyStart());
    return result;
}

void FlvTagWalker::Start(std::uint64_t bodyStart)
{
    m_chain.Restart(bodyStart);
    Reset(bodyStart);
}

void FlvTagWalker::Take(const TagHeader& tag, std::uint64_t offset, std::uint64_t next, bool whole)
{
    m_whole = whole;
    m_tagOffset = offset;
    m_bodyPos = offset + kTagHeaderSize;
    m_bodyLeft = m_dataSize = tag.dataSize;
    m_pos = next;
    m_source.SeekTo(m_bodyPos);
}

const std::uint8_t* FlvTagWalker::Look(std::uint64_t offset, std::size_t n)
{
    m_source.SeekTo(offset);
    if (const std::uint8_t* p = m_source.View(n))
        return p;
    m_source.SeekTo(offset);
    return m_source.Read(m_copy, n) == n ? m_copy : nullptr;
}

bool FlvTagWalker::NextInChain(TagHeader& tag)
{
    const std::uint64_t size = m_source.Size();
    if (m_pos >= size || size - m_pos < kTagHeaderSize)
        return false;
    const std::uint8_t* header =
        m_haveAhead && m_aheadAt == m_pos ? m_ahead : Look(m_pos, kTagHeaderSize);
    m_haveAhead = false;
    if (!header || !PlausibleType(header[0]))
        return false;
    ParseTagHeader(header, kTagHeaderSize, tag);
    const std::uint64_t end = m_pos + kTagHeaderSize + tag.dataSize;
    if (end > size || size - end < kPreviousTagSizeBytes)
        return false;
    // The PreviousTagSize after the tag and, when the file goes on, the next
    // header, in one look.
    const std::size_t want = size - end >= kLink ? kLink : kPreviousTagSizeBytes;
    const std::uint8_t* link = Look(end, want);
    if (!link || ReadU32(link) != kTagHeaderSize + tag.dataSize)
        return false;
    if (want == kLink) {
        std::memcpy(m_ahead, link + kPreviousTagSizeBytes, kTagHeaderSize);
        m_aheadAt = end + kPreviousTagSizeBytes;
        m_haveAhead = true;
    }
    Take(tag, m_pos, end + kPreviousTagSizeBytes, true);
    return true;
}

bool FlvTagWalker::NextByChain(TagHeader& tag)
{
    m_chain.MoveTo(m_pos);
    ChainItem item;
    while (m_chain.Next(item)) {
        if (item.kind == ChainItem::Kind::Gap) {
            if (item.cutHeader) {
                m_missing = item.missing;
            } else {
                if (item.secondFile)
                    m_timeline.Join();
                m_skipped += item.length;
                ++m_stretches;
            }
            continue;
        }
        if (item.previousTagSizeCut)
            m_missing = item.missing;
        tag = item.header;
        Take(tag, item.offset, m_chain.position(), item.complete);
        return true;
    }
    m_pos = m_source.Size();
    return false;
}

bool FlvTagWalker::Next(TagHeader& tag)
{
    m_bodyLeft = m_dataSize = 0;
    if (!NextInChain(tag) && (m_source.Failed() || !NextByChain(tag)))
        return false;
    if (m_mend)
        Mend(tag);
    return true;
}

void FlvTagWalker::Mend(TagHeader& tag)
{
    if (!m_whole || (tag.tagType & 0x20))
        return;
    const unsigned type = tag.tagType & 0x1F;
    std::uint8_t head[13] = {};
    const std::size_t got =
        type == kTagAudio ? 0 : PeekBody(head, type == kTagScript ? sizeof head : 2);
    FlvTimeline::Track track = FlvTimeline::Track::Other;
    if (type == kTagAudio) {
        track = FlvTimeline::Track::Audio;
    } else if (type == kTagVideo) {
        track = FlvTimeline::Track::Video;
        VideoTagHeader video;
        ParseVideoTagHeader(head, got, video);
        const bool configured =
            video.enhanced || video.codecId == kCodecAvc || video.codecId == kCodecHevc;
        if (configured && !video.picture && !video.sequenceStart && video.packetType == 2)
            return; // an end of sequence: the copy leaves it out
    } else if (got == sizeof head && std::memcmp(head, "\x02\x00\x0aonMetaData", 13) == 0) {
        return; // the copy writes its own
    }
    tag.timestamp = m_timeline.Place(track, tag.timestamp, m_pos).ms;
    m_source.SeekTo(m_bodyPos);
}

std::uint32_t FlvTagWalker::PresentNow() const
{
    const std::uint64_t start = m_tagOffset + kTagHeaderSize, size = m_source.Size();
    const std::uint64_t there = size > start ? size - start : 0;
    return there < m_dataSize ? static_cast<std::uint32_t>(there) : m_dataSize;
}

std::size_t FlvTagWalker::ReadBody(std::uint8_t* dst, std::size_t n)
{
    if (n > m_bodyLeft)
        n = m_bodyLeft;
    const std::size_t got = n ? m_source.Read(dst, n) : 0;
    m_bodyPos += got;
    m_bodyLeft -= static_cast<std::uint32_t>(got);
    if (got < n) {
        // The data ended inside the body, maybe since the tag was found.
        m_bodyLeft = 0;
        m_whole = false;
    }
    return got;
}

std::size_t FlvTagWalker::PeekBody(std::uint8_t* dst, std::size_t n)
{
    if (n > m_bodyLeft)
        n = m_bodyLeft;
    const std::size_t got = n ? m_source.Read(dst, n) : 0;
    m_source.SeekTo(m_bodyPos);
    return got;
}

const std::uint8_t* FlvTagWalker::ViewBody(std::size_t n)
{
    if (n > m_bodyLeft)
        return nullptr;
    const std::uint8_t* p = m_source.View(n);
    if (p) {
        m_bodyPos += n;
        m_bodyLeft -= static_cast<std::uint32_t>(n);
    }
    return p;
}

void FlvTagWalker::SkipBody(std::uint32_t n)
{
    if (n > m_bodyLeft)
        n = m_bodyLeft;
    m_source.Skip(n);
    m_bodyPos += n;
    m_bodyLeft -= n;
}

std::string SkippedDamageNote(const FlvTagWalker& walker)
{
    const std::uint64_t bytes = walker.SkippedBytes(), places = walker.SkippedStretches();
    if (bytes == 0)
        return {};
    return "stepped over " + std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes") +
           " of damage in " + std::to_string(places) + (places == 1 ? " place" : " places");
}

} // namespace flv
