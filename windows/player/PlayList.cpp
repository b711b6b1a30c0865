#include "windows/player/PlayList.h"

#include <algorithm>

void PlayList::Set(std::vector<std::string> paths)
{
    m_paths = paths.size() > 1 ? std::move(paths) : std::vector<std::string>();
    m_current.reset();
}

void PlayList::Playing(const std::string& path)
{
    // The same file twice in a list: the one after the current is the one
    // reached by playing on.
    const auto from = m_current ? m_paths.begin() + std::ptrdiff_t(*m_current) : m_paths.begin();
    auto at = std::find(from, m_paths.end(), path);
    if (at == m_paths.end())
        at = std::find(m_paths.begin(), m_paths.end(), path);
    if (at == m_paths.end())
        Clear();
    else
        m_current = std::size_t(at - m_paths.begin());
}

std::vector<std::string> PlayList::From(int direction) const
{
    std::vector<std::string> found;
    if (!m_current)
        return found;
    if (direction > 0) {
        found.assign(m_paths.begin() + std::ptrdiff_t(*m_current) + 1, m_paths.end());
    } else {
        found.assign(m_paths.begin(), m_paths.begin() + std::ptrdiff_t(*m_current));
        std::reverse(found.begin(), found.end());
    }
    return found;
}
