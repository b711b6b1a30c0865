// Where files were left: the playing position of each file that was closed
// part way, so that opening it again goes on from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A file as it was: a file replaced by another of the same name (another
// size or time) is not the one whose position was kept.
struct ResumeKey
{
    std::string path; // raw bytes
    std::int64_t size = 0;
    std::int64_t modifiedMs = 0;

    bool operator==(const ResumeKey&) const = default;
};

// Whether a position is worth keeping: only in files longer than a minute,
// and not at the very start or the very end (a file played to its end is
// done with).
bool IsWorthResuming(std::int64_t positionMs, std::int64_t durationMs);

class ResumeStore
{
public:
    static constexpr std::size_t kMaxEntries = 200;

    std::optional<std::int64_t> Find(const ResumeKey& key) const;
    // Keeps the position, the newest first; the oldest go past kMaxEntries.
    void Remember(const ResumeKey& key, std::int64_t positionMs);
    void Forget(const ResumeKey& key);
    std::size_t size() const { return m_entries.size(); }

    // One entry a line, the newest first: position, size and modification
    // time in decimal, then the path with every byte outside printable
    // ASCII, and "%", as %XX.
    std::string Serialize() const;
    // The entries of a saved text; lines that cannot be read are skipped,
    // since the file is outside input.
    static ResumeStore Parse(std::string_view text);

private:
    struct Entry
    {
        ResumeKey key;
        std::int64_t positionMs = 0;
    };
    std::vector<Entry> m_entries;
};
