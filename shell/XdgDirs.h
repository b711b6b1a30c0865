// The XDG base directories, as every desktop program reads them: a variable
// that is unset, empty or relative falls back to its default.
#pragma once

#include <string>
#include <vector>

namespace shell {

struct XdgDirs
{
    std::string dataHome;              // $XDG_DATA_HOME, else $HOME/.local/share
    std::string configHome;            // $XDG_CONFIG_HOME, else $HOME/.config
    std::vector<std::string> dataDirs; // $XDG_DATA_DIRS, else /usr/local/share, /usr/share

    // The lists that desktops read before mimeapps.list:
    // <configHome>/<name>-mimeapps.list for each name in `currentDesktop`
    // ($XDG_CURRENT_DESKTOP), in lower case. A name that is not a plain word
    // never becomes part of a path.
    std::vector<std::string> DesktopMimeAppsLists(const char* currentDesktop) const;

    // From the variables' values (null for unset); pure, for tests.
    static XdgDirs Resolve(const char* home, const char* dataHome, const char* configHome,
                           const char* dataDirs);
    // From this process's environment; HOME falls back to the password entry.
    static XdgDirs FromEnvironment();
};

} // namespace shell
