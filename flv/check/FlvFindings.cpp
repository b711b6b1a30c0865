#include "flv/check/FlvFindings.h"

#include <algorithm>

namespace flv {

const char* FindingName(FindingKind kind)
{
    static const char* const kNames[kFindingKinds] = {
        "header-flags", "data-offset", "previous-tag-size", "cut",       "unreadable",
        "tag-type",     "encrypted",   "stream-id",         "timestamp", "codec-change",
        "script",       "metadata",    "keyframe-index",    "declared",  "cue-point"};
    return kNames[static_cast<std::size_t>(kind)];
}

const char* LevelName(FindingLevel level)
{
    static const char* const kNames[kFindingLevels] = {"error", "warning", "note"};
    return kNames[static_cast<std::size_t>(level)];
}

FindingLevel LevelOf(FindingKind kind)
{
    switch (kind) {
    case FindingKind::PreviousTagSize:
    case FindingKind::Cut:
    case FindingKind::Unreadable:
    case FindingKind::TagType:
    case FindingKind::Encrypted:
    case FindingKind::Timestamp:
    case FindingKind::Script:
        return FindingLevel::Error;
    case FindingKind::MetaData:
        return FindingLevel::Note;
    case FindingKind::HeaderFlags:
    case FindingKind::DataOffset:
    case FindingKind::StreamId:
    case FindingKind::CodecChange:
    case FindingKind::KeyframeIndex:
    case FindingKind::Declared:
    case FindingKind::CuePoint: // a chapter that cannot be reached: it plays
        break;
    }
    return FindingLevel::Warning;
}

void FindingList::Add(std::uint64_t offset, FindingKind kind, FindingLevel level,
                      std::string detail)
{
    std::uint64_t& count = m_counts[static_cast<std::size_t>(kind)];
    if (count < kKept)
        m_list.push_back({offset, kind, std::move(detail), level});
    ++count;
    ++m_levels[static_cast<std::size_t>(level)];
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
