#include "DesktopEntry.h"

namespace shell {

namespace {

std::string JoinList(const std::vector<std::string>& items)
{
    std::string out;
    for (const auto& item : items) {
        for (const char c : EscapeDesktopString(item))
            out += c == ';' ? std::string("\\;") : std::string(1, c);
        out += ";";
    }
    return out;
}

} // namespace

std::string EscapeDesktopString(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            out += i == 0 ? "\\s" : " ";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string DesktopEntry::ToText() const
{
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=" + EscapeDesktopString(name) + "\n";
    text += "Exec=" + exec + "\n";
    if (!icon.empty())
        text += "Icon=" + EscapeDesktopString(icon) + "\n";
    text += std::string("Terminal=") + (terminal ? "true" : "false") + "\n";
    if (!mimeTypes.empty())
        text += "MimeType=" + JoinList(mimeTypes) + "\n";
    if (!categories.empty())
        text += "Categories=" + JoinList(categories) + "\n";
    if (!startupWmClass.empty())
        text += "StartupWMClass=" + EscapeDesktopString(startupWmClass) + "\n";
    return text;
}

} // namespace shell
