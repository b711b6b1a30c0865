// The text of a desktop entry of type Application.
#pragma once

#include <string>
#include <vector>

namespace shell {

struct DesktopEntry
{
    std::string name;
    std::string exec; // already quoted and escaped (BuildExecValue)
    std::string icon;
    std::vector<std::string> mimeTypes;
    std::vector<std::string> categories;
    // The class of the program's windows, so docks group them with the entry.
    std::string startupWmClass;
    bool terminal = false;

    // The [Desktop Entry] group, one key a line; string values escaped.
    std::string ToText() const;
};

// A string value escaped for a desktop file: backslash, newline, tab, return,
// and a leading blank (list items also escape ';').
std::string EscapeDesktopString(const std::string& value);

} // namespace shell
