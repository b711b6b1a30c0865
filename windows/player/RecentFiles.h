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
    void Remove(const std::string& path);
    void Clear() { m_paths.clear(); }
    // What the menu shows of each path, in order: its file name, and where
    // another file of the list has the same name, its folder's name too (the
    // whole folder where those are alike as well).
    std::vector<std::string> Labels() const;
    const std::vector<std::string>& paths() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
};
