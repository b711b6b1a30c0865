#include "flv/facts/FlvIndexCheck.h"

#include "flv/bitstream/FlvCodecs.h"
#include "flv/container/FlvTagChain.h"

#include <algorithm>
#include <cmath>

namespace flv {

void FlvIndexCheck::Begin(const KeyframeIndex& index, FlvByteSource& source,
                          std::uint64_t metaDataOffset)
{
    const bool again = m_keyFramesBefore > 0;
    *this = FlvIndexCheck{};
    m_begun = true;
    m_result.entries = index.filepositions.size();
    m_positions.reserve(index.filepositions.size());
    for (double p : index.filepositions)
        if (p >= 0 && p < 9007199254740992.0 && std::floor(p) == p)
            m_positions.push_back(static_cast<std::uint64_t>(p));
    std::sort(m_positions.begin(), m_positions.end());
    if (!again)
        return;
    FlvTagChain chain(source);
    if (!chain.Begin().accepted())
        return;
    ChainItem item;
    std::uint8_t body[5];
    while (chain.Next(item) && item.offset < metaDataOffset) {
        if (item.kind != ChainItem::Kind::Tag || !item.complete || item.header.tagType != kTagVideo)
            continue;
        VideoTagHeader header;
        ParseVideoTagHeader(body, chain.ReadBody(0, body, sizeof body), header);
        if (header.key())
            KeyFrame(item.offset);
    }
}

void FlvIndexCheck::KeyFrame(std::uint64_t offset)
{
    if (!m_begun) {
        ++m_keyFramesBefore;
        return;
    }
    while (m_next < m_positions.size() && m_positions[m_next] < offset)
        ++m_next;
    while (m_next < m_positions.size() && m_positions[m_next] == offset) {
        ++m_result.atKeyFrames;
        ++m_next;
    }
}

void FlvIndexCheck::Finish(std::uint64_t fileSize)
{
    const auto from = std::lower_bound(m_positions.begin(), m_positions.end(), fileSize);
    m_result.pastEnd = static_cast<std::uint64_t>(m_positions.end() - from);
}

} // namespace flv
