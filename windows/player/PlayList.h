// The files to play one after the other: those given together on the
// command line, in one drop or in one Open, and which of them plays.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class PlayList
{
public:
    // One file or none is no list.
    void Set(std::vector<std::string> paths);
    void Clear() { Set({}); }
    bool active() const { return m_paths.size() > 1; }
    const std::vector<std::string>& paths() const { return m_paths; }
    std::optional<std::size_t> current() const { return m_current; }

    // path plays now: when it is in the list it is the current one; a file
    // from outside ends the list.
    void Playing(const std::string& path);
    // The files after (direction > 0) or before the current one, nearest first.
    std::vector<std::string> From(int direction) const;

private:
    std::vector<std::string> m_paths;
    std::optional<std::size_t> m_current;
};
