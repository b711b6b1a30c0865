#include "flv/check/FlvFindings.h"

#include <algorithm>

namespace flv {

const char* FindingName(FindingKind kind)
{
    static const char* const kNames[kFindingKinds] = {
        "header-flags", "data-offset", "previous-tag-size", "cut",       "unreadable",
        "tag-type",     "encrypted",   "stream-id",         "timestamp", "codec-change",
        "script",       "metadata",    "keyframe-index",    "declared"};
    return kNames[static_cast<std::size_t>(kind)];
}

void FindingList::Add(std::uint64_t offset, FindingKind kind, std::string detail)
{
    std::uint64_t& count = m_counts[static_cast<std::size_t>(kind)];
    if (count < kKept)
        m_list.push_back({offset, kind, std::move(detail)});
    ++count;
    ++m_total;
}

std::vector<Finding> FindingList::Sorted() const
{
    std::vector<Finding> sorted = m_list;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
    return sorted;
}

} // namespace flv
