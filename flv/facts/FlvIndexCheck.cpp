#include "flv/facts/FlvIndexCheck.h"

#include <algorithm>
#include <cmath>

namespace flv {

void FlvIndexCheck::Begin(const KeyframeIndex& index)
{
    *this = FlvIndexCheck{};
    m_result.entries = index.filepositions.size();
    m_positions.reserve(index.filepositions.size());
    for (double p : index.filepositions)
        if (p >= 0 && p < 9007199254740992.0 && std::floor(p) == p)
            m_positions.push_back(static_cast<std::uint64_t>(p));
    std::sort(m_positions.begin(), m_positions.end());
}

void FlvIndexCheck::KeyFrame(std::uint64_t offset)
{
    while (m_next < m_positions.size() && m_positions[m_next] < offset)
        ++m_next;
    while (m_next < m_positions.size() && m_positions[m_next] == offset) {
        ++m_result.atKeyFrames;
        ++m_next;
    }
}

} // namespace flv
