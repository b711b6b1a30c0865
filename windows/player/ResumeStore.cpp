#include "windows/player/ResumeStore.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::int64_t kShortest = 60'000; // shorter files start over each time
constexpr std::int64_t kMargin = 5'000;    // this near either end is no position at all
constexpr char kHex[] = "0123456789ABCDEF";

std::string EncodePath(std::string_view path)
{
    std::string out;
    for (unsigned char c : path) {
        if (c > ' ' && c < 0x7F && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> DecodePath(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (out.empty() || out.find('\0') != std::string::npos)
        return std::nullopt;
    return out;
}

// A decimal field ended by a space; false when there is none.
bool ReadField(std::string_view& line, std::int64_t& value)
{
    const auto space = line.find(' ');
    if (space == std::string_view::npos || space == 0)
        return false;
    const char* end = line.data() + space;
    const auto [ptr, error] = std::from_chars(line.data(), end, value);
    if (error != std::errc() || ptr != end)
        return false;
    line.remove_prefix(space + 1);
    return true;
}

} // namespace

bool IsWorthResuming(std::int64_t positionMs, std::int64_t durationMs)
{
    return durationMs > kShortest && positionMs >= kMargin && positionMs <= durationMs - kMargin;
}

std::optional<std::int64_t> ResumeStore::Find(const ResumeKey& key) const
{
    for (const Entry& e : m_entries)
        if (e.key == key)
            return e.positionMs;
    return std::nullopt;
}

void ResumeStore::Remember(const ResumeKey& key, std::int64_t positionMs)
{
    Forget(key);
    m_entries.insert(m_entries.begin(), Entry{key, positionMs});
    if (m_entries.size() > kMaxEntries)
        m_entries.resize(kMaxEntries);
}

void ResumeStore::Forget(const ResumeKey& key)
{
    // Any entry for the path goes: a file changed since is not coming back.
    std::erase_if(m_entries, [&](const Entry& e) { return e.key.path == key.path; });
}

std::string ResumeStore::Serialize() const
{
    std::string out;
    for (const Entry& e : m_entries) {
        out += std::to_string(e.positionMs) + ' ' + std::to_string(e.key.size) + ' ' +
               std::to_string(e.key.modifiedMs) + ' ' + EncodePath(e.key.path) + '\n';
    }
    return out;
}

ResumeStore ResumeStore::Parse(std::string_view text)
{
    ResumeStore store;
    while (!text.empty() && store.m_entries.size() < kMaxEntries) {
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        Entry e;
        if (!ReadField(line, e.positionMs) || !ReadField(line, e.key.size) ||
            !ReadField(line, e.key.modifiedMs) || e.positionMs < 0 || e.key.size < 0)
            continue;
        std::optional<std::string> path = DecodePath(line);
        // One entry a path, the first (newest) one.
        if (!path || std::any_of(store.m_entries.begin(), store.m_entries.end(),
                                 [&](const Entry& kept) { return kept.key.path == *path; }))
            continue;
        e.key.path = std::move(*path);
        store.m_entries.push_back(std::move(e));
    }
    return store;
}
