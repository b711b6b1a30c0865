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

void RecentFiles::Remove(const std::string& path)
{
    std::erase(m_paths, path);
}

namespace {

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::vector<std::string> RecentFiles::Labels() const
{
    const auto count = [this](auto key, const std::string& of) {
        return std::count_if(m_paths.begin(), m_paths.end(),
                             [&](const std::string& p) { return key(p) == key(of); });
    };
    const auto name = [](const std::string& p) { return NameOf(p); };
    const auto nameAndFolderName = [](const std::string& p) {
        return NameOf(p) + "/" + NameOf(FolderOf(p));
    };
    std::vector<std::string> labels;
    for (const std::string& path : m_paths) {
        std::string label = NameOf(path);
        if (count(name, path) > 1) {
            const std::string folder =
                count(nameAndFolderName, path) > 1 ? FolderOf(path) : NameOf(FolderOf(path));
            label += " (" + (folder.empty() ? std::string("/") : folder) + ")";
        }
        labels.push_back(std::move(label));
    }
    return labels;
}
