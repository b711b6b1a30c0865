// What the report names: one finding a fault, with where it is and how much
// it matters: an error is damage (a cut, a broken chain, a tag that cannot
// be read, times that go back), a warning a file that plays but is wrong or
// surprising (metadata that lies, an index that points elsewhere, a codec
// that changes), a note advice (no keyframe index, no onMetaData).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace flv {

enum class FindingKind
{
    HeaderFlags,     // the audio/video flags against the tags
    DataOffset,      // DataOffset other than 9
    PreviousTagSize, // a PreviousTagSize that does not match its tag
    Cut,             // a tag or header cut by the end of the file
    Unreadable,      // bytes that belong to no tag
    TagType,         // a tag of a type that is not 8, 9 or 18
    Encrypted,       // the filter bit: the body cannot be read
    StreamId,        // a StreamID other than 0
    Timestamp,       // a timestamp going back or jumping more than 10 s
    CodecChange,     // a codec or sample format changing mid-stream
    Script,          // script data that does not parse
    MetaData,        // no onMetaData
    KeyframeIndex,   // no keyframe index, or one that points elsewhere
    Declared,        // metadata that disagrees with what the file holds
    CuePoint,        // a cue point past the end of the media
};
inline constexpr std::size_t kFindingKinds = 15;

// The kind's name in the report: "previous-tag-size", "cut".
const char* FindingName(FindingKind kind);

enum class FindingLevel
{
    Error,
    Warning,
    Note,
};
inline constexpr std::size_t kFindingLevels = 3;

// "error", "warning", "note".
const char* LevelName(FindingLevel level);
// The level a finding of the kind has unless its place says otherwise.
FindingLevel LevelOf(FindingKind kind);

struct Finding
{
    std::uint64_t offset = 0;
    FindingKind kind = FindingKind::Unreadable;
    std::string detail;
    FindingLevel level = FindingLevel::Error;
};

// Findings as a walk makes them. A damaged file can have a fault at every
// tag, so beyond the first kKept of a kind only the count grows.
class FindingList
{
public:
    static constexpr std::size_t kKept = 100;

    void Add(std::uint64_t offset, FindingKind kind, std::string detail)
    {
        Add(offset, kind, LevelOf(kind), std::move(detail));
    }
    void Add(std::uint64_t offset, FindingKind kind, FindingLevel level, std::string detail);
    // The same, the detail made only when it is kept: for the faults that
    // can come at every tag, whose texts would otherwise be made for each.
    template <class MakeDetail>
    void AddMade(std::uint64_t offset, FindingKind kind, FindingLevel level, MakeDetail&& make)
    {
        Add(offset, kind, level, count(kind) < kKept ? make() : std::string());
    }
    template <class MakeDetail>
    void AddMade(std::uint64_t offset, FindingKind kind, MakeDetail&& make)
    {
        AddMade(offset, kind, LevelOf(kind), std::forward<MakeDetail>(make));
    }
    // In file order (by offset; equal offsets in the order they were made).
    std::vector<Finding> Sorted() const;
    std::uint64_t total() const { return m_total; }
    std::uint64_t count(FindingKind kind) const { return m_counts[static_cast<std::size_t>(kind)]; }
    std::uint64_t count(FindingLevel level) const
    {
        return m_levels[static_cast<std::size_t>(level)];
    }

private:
    std::vector<Finding> m_list;
    std::array<std::uint64_t, kFindingKinds> m_counts{};
    std::array<std::uint64_t, kFindingLevels> m_levels{};
    std::uint64_t m_total = 0;
};

} // namespace flv
