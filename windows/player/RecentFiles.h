// The files opened last, the newest first, for the Recent Files menu.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class RecentFiles
{
public:
    static constexpr std::size_t kMaxFiles = 10;

    RecentFiles() = default;
    // A saved list: empty and repeated paths are dropped, the rest kept in
    // order up to kMaxFiles.
    explicit RecentFiles(const std::vector<std::string>& paths);

    // Puts path first, taking it out of where it was.
    void Add(const std::string& path);
    const std::vector<std::string>& paths() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
};
