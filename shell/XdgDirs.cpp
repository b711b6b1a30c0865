#include "XdgDirs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace shell {

namespace {

bool IsAbsolute(const char* value)
{
    return value && value[0] == '/';
}

std::string Trimmed(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string HomeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

} // namespace

XdgDirs XdgDirs::Resolve(const char* home, const char* dataHome, const char* configHome,
                         const char* dataDirs)
{
    const std::string base = Trimmed(home && *home ? home : "/");
    const std::string prefix = base == "/" ? "" : base;
    XdgDirs dirs;
    dirs.dataHome = IsAbsolute(dataHome) ? Trimmed(dataHome) : prefix + "/.local/share";
    dirs.configHome = IsAbsolute(configHome) ? Trimmed(configHome) : prefix + "/.config";
    if (dataDirs) {
        const std::string list = dataDirs;
        size_t start = 0;
        while (start <= list.size()) {
            const size_t end = std::min(list.find(':', start), list.size());
            const std::string item = list.substr(start, end - start);
            if (IsAbsolute(item.c_str()))
                dirs.dataDirs.push_back(Trimmed(item));
            start = end + 1;
        }
    }
    if (dirs.dataDirs.empty())
        dirs.dataDirs = {"/usr/local/share", "/usr/share"};
    return dirs;
}

std::vector<std::string> XdgDirs::DesktopMimeAppsLists(const char* currentDesktop) const
{
    std::vector<std::string> lists;
    const std::string names = currentDesktop ? currentDesktop : "";
    size_t start = 0;
    while (start < names.size()) {
        const size_t end = std::min(names.find(':', start), names.size());
        std::string name = names.substr(start, end - start);
        start = end + 1;
        const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        });
        if (!plain)
            continue;
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string path = configHome + "/" + name + "-mimeapps.list";
        if (std::find(lists.begin(), lists.end(), path) == lists.end())
            lists.push_back(path);
    }
    return lists;
}

XdgDirs XdgDirs::FromEnvironment()
{
    const std::string home = HomeDirectory();
    return Resolve(home.c_str(), std::getenv("XDG_DATA_HOME"), std::getenv("XDG_CONFIG_HOME"),
                   std::getenv("XDG_DATA_DIRS"));
}

} // namespace shell
