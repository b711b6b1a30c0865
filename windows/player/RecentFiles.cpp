#include "windows/player/RecentFiles.h"

#include <algorithm>

RecentFiles::RecentFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        if (m_paths.size() == kMaxFiles)
            break;
        if (!path.empty() && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(path);
    }
}

void RecentFiles::Add(const std::string& path)
{
    if (path.empty())
        return;
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > kMaxFiles)
        m_paths.resize(kMaxFiles);
}
