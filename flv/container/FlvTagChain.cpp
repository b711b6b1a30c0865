#include "flv/container/FlvTagChain.h"

#include <algorithm>

namespace flv {

namespace {

constexpr std::size_t kWindow = 64 * 1024;
// A trusted tag needs its header and its PreviousTagSize in the file.
constexpr std::uint64_t kSmallestTag = kTagHeaderSize + kPreviousTagSizeBytes;

bool PlausibleType(std::uint8_t type)
{
    const unsigned kind = type & 0x1F;
    return (type & 0xC0) == 0 && (kind == kTagAudio || kind == kTagVideo || kind == kTagScript);
}

std::uint64_t TagEnd(std::uint64_t offset, const TagHeader& tag)
{
    return offset + kTagHeaderSize + tag.dataSize;
}

} // namespace

std::size_t FlvTagChain::ReadAt(std::uint64_t offset, std::uint8_t* dst, std::size_t n)
{
    if (offset >= m_size)
        return 0;
    if (n > m_size - offset)
        n = static_cast<std::size_t>(m_size - offset);
    m_source.SeekTo(offset);
    return m_source.Read(dst, n);
}

const std::uint8_t* FlvTagChain::Peek(std::uint64_t offset, std::size_t n, std::uint8_t* copy)
{
    if (offset > m_size || n > m_size - offset)
        return nullptr;
    m_source.SeekTo(offset);
    if (const std::uint8_t* p = m_source.View(n))
        return p;
    m_source.SeekTo(offset);
    return m_source.Read(copy, n) == n ? copy : nullptr;
}

bool FlvTagChain::HeaderAt(std::uint64_t offset, TagHeader& tag)
{
    std::uint8_t copy[kTagHeaderSize];
    const std::uint8_t* bytes = m_haveAhead && m_aheadAt == offset && offset + sizeof copy <= m_size
                                    ? m_ahead
                                    : Peek(offset, sizeof copy, copy);
    if (!bytes)
        return false;
    ParseTagHeader(bytes, kTagHeaderSize, tag);
    // The type byte whole: its reserved bits and the filter bit count.
    tag.tagType = bytes[0];
    return true;
}

bool FlvTagChain::U32At(std::uint64_t offset, std::uint32_t& value)
{
    std::uint8_t copy[4];
    const std::uint8_t* bytes = Peek(offset, sizeof copy, copy);
    if (!bytes)
        return false;
    value = ReadU32(bytes);
    return true;
}

bool FlvTagChain::Trusted(std::uint64_t offset, const TagHeader& tag, bool strict,
                          std::uint32_t* previousTagSize)
{
    if (!PlausibleType(tag.tagType))
        return false;
    const std::uint64_t end = TagEnd(offset, tag);
    std::uint32_t previous = 0;
    if (end + kPreviousTagSizeBytes > m_size || !LinkAt(end, previous))
        return false;
    if (previousTagSize)
        *previousTagSize = previous;
    if (previous == kTagHeaderSize + tag.dataSize)
        return !strict || tag.streamId == 0;
    if (tag.streamId != 0)
        return false;
    const std::uint64_t next = end + kPreviousTagSizeBytes;
    if (next == m_size)
        return true;
    std::uint8_t type = 0;
    if (ReadAt(next, &type, 1) != 1 || !PlausibleType(type))
        return false;
    TagHeader after;
    return !HeaderAt(next, after) || after.streamId == 0;
}

bool FlvTagChain::LinkAt(std::uint64_t offset, std::uint32_t& previous)
{
    if (m_size - offset < kLink)
        return U32At(offset, previous);
    std::uint8_t copy[kLink];
    const std::uint8_t* bytes = Peek(offset, sizeof copy, copy);
    if (!bytes)
        return false;
    previous = ReadU32(bytes);
    std::copy(bytes + kPreviousTagSizeBytes, bytes + kLink, m_ahead);
    m_aheadAt = offset + kPreviousTagSizeBytes;
    m_haveAhead = true;
    return true;
}

std::uint64_t FlvTagChain::Resync(std::uint64_t from)
{
    if (m_found >= from)
        return m_found;
    if (m_noChainFrom != 0 && from >= m_noChainFrom)
        return 0;
    if (m_scan.size() < kWindow + kTagHeaderSize)
        m_scan.resize(kWindow + kTagHeaderSize);
    // Windows overlap by a header, so every candidate's StreamID is at hand.
    for (std::uint64_t start = from; start + kSmallestTag <= m_size; start += kWindow) {
        const std::size_t got = ReadAt(start, m_scan.data(), m_scan.size());
        for (std::size_t i = 0; i < kWindow && i + kTagHeaderSize <= got; ++i) {
            if (!PlausibleType(m_scan[i]) || m_scan[i + 8] || m_scan[i + 9] || m_scan[i + 10])
                continue;
            TagHeader tag;
            ParseTagHeader(m_scan.data() + i, kTagHeaderSize, tag);
            tag.tagType = m_scan[i];
            if (Trusted(start + i, tag, true, nullptr)) {
                m_found = start + i;
                return m_found;
            }
        }
        if (m_source.Failed())
            break;
    }
    m_noChainFrom = from;
    return 0;
}

ScanResult FlvTagChain::Begin()
{
    ScanResult result;
    m_haveAhead = false;
    m_size = m_source.Size();
    std::uint8_t bytes[kFileHeaderSize];
    if (m_size < 10 || ReadAt(0, bytes, sizeof bytes) != sizeof bytes) {
        result.status = ScanStatus::TooShort;
        return result;
    }
    ParseFileHeader(bytes, sizeof bytes, m_header);
    if (!m_header.signatureOk) {
        result.status = ScanStatus::NotFlv;
        return result;
    }
    if (m_header.version != 1) {
        result.status = ScanStatus::BadVersion;
        result.version = m_header.version;
        return result;
    }
    auto chainAt = [this](std::uint64_t body) {
        const std::uint64_t first = body + kPreviousTagSizeBytes;
        TagHeader tag;
        return first == m_size || (HeaderAt(first, tag) && Trusted(first, tag, false, nullptr));
    };
    const std::uint64_t declared = m_header.dataOffset;
    if (declared >= kFileHeaderSize && chainAt(declared))
        m_bodyStart = declared;
    else if (declared != kFileHeaderSize && chainAt(kFileHeaderSize))
        m_bodyStart = kFileHeaderSize;
    else if (declared >= kFileHeaderSize && declared + kPreviousTagSizeBytes <= m_size)
        m_bodyStart = declared; // the walk finds the chain from there
    else
        m_bodyStart = kFileHeaderSize;
    m_pts0 = 0;
    U32At(m_bodyStart, m_pts0);
    m_pos = m_bodyStart + kPreviousTagSizeBytes;
    m_done = false;
    return result;
}

void FlvTagChain::Restart(std::uint64_t bodyStart)
{
    m_size = m_source.Size();
    m_bodyStart = bodyStart;
    m_pos = bodyStart + kPreviousTagSizeBytes;
    m_found = m_noChainFrom = 0;
    m_done = false;
}

void FlvTagChain::MoveTo(std::uint64_t offset)
{
    m_size = m_source.Size();
    m_pos = offset;
    m_done = false;
}

bool FlvTagChain::Next(ChainItem& item)
{
    // A file cut while it is read ends where its data now ends.
    m_size = m_source.Size();
    if (m_done || m_pos >= m_size || m_source.Failed())
        return false;
    item = ChainItem{};
    item.offset = m_pos;
    const std::uint64_t left = m_size - m_pos;
    if (left < kTagHeaderSize) {
        std::uint8_t type = 0;
        ReadAt(m_pos, &type, 1);
        item.kind = ChainItem::Kind::Gap;
        item.length = left;
        item.cutHeader = PlausibleType(type);
        item.missing = item.cutHeader ? kTagHeaderSize - left : 0;
        m_done = true;
        return true;
    }
    TagHeader tag;
    if (!HeaderAt(m_pos, tag))
        return false;
    item.header = tag;
    const std::uint64_t end = TagEnd(m_pos, tag);
    bool havePrevious = false;
    auto asTag = [&](std::uint64_t next) {
        item.kind = ChainItem::Kind::Tag;
        m_bodyAt = m_pos + kTagHeaderSize;
        m_bodySize = tag.dataSize;
        if (!havePrevious && end + kPreviousTagSizeBytes <= m_size)
            U32At(end, item.previousTagSize);
        m_pos = next;
        return true;
    };
    if (Trusted(m_pos, tag, false, &item.previousTagSize)) {
        havePrevious = true;
        return asTag(end + kPreviousTagSizeBytes);
    }

    const bool plausible = PlausibleType(tag.tagType);
    const bool consistent = plausible && tag.streamId == 0;
    if (consistent && end <= m_size && m_size < end + kPreviousTagSizeBytes) {
        item.previousTagSizeCut = true;
        item.missing = end + kPreviousTagSizeBytes - m_size;
        m_done = true;
        return asTag(m_size);
    }
    auto asGap = [&](std::uint64_t next) {
        item.kind = ChainItem::Kind::Gap;
        item.length = next - m_pos;
        std::uint32_t previous = 0;
        item.unknownTag = !plausible && end + kPreviousTagSizeBytes == next &&
                          U32At(end, previous) && previous == kTagHeaderSize + tag.dataSize;
        item.secondFile = FileHeaderAt(m_pos);
        m_pos = next;
        return true;
    };
    const std::uint64_t ahead = Resync(m_pos + 1);
    if (ahead != 0) {
        if (consistent && end + kPreviousTagSizeBytes <= ahead)
            return asTag(end + kPreviousTagSizeBytes);
        return asGap(ahead);
    }
    if (consistent && end + kPreviousTagSizeBytes <= m_size)
        return asTag(end + kPreviousTagSizeBytes);
    if (plausible && end + kPreviousTagSizeBytes > m_size) {
        item.complete = end <= m_size;
        item.previousTagSizeCut = true;
        item.missing = end + kPreviousTagSizeBytes - m_size;
        m_done = true;
        return asTag(m_size);
    }
    m_done = true;
    return asGap(m_size);
}

bool FlvTagChain::FileHeaderAt(std::uint64_t offset)
{
    std::uint8_t copy[4];
    const std::uint8_t* sign = Peek(offset, sizeof copy, copy);
    return sign && sign[0] == 'F' && sign[1] == 'L' && sign[2] == 'V' && sign[3] == 1;
}

std::size_t FlvTagChain::ReadBody(std::uint64_t at, std::uint8_t* dst, std::size_t n)
{
    if (at >= m_bodySize)
        return 0;
    if (n > m_bodySize - at)
        n = static_cast<std::size_t>(m_bodySize - at);
    return ReadAt(m_bodyAt + at, dst, n);
}

} // namespace flv
