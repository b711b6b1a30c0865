// An editor of the text of a mimeapps.list that changes only the lines it has
// to: other groups, other types' lines, comments and blank lines stay as they
// were, byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

class MimeAppsList
{
public:
    static constexpr std::string_view kDefaults = "Default Applications";
    static constexpr std::string_view kAdded = "Added Associations";
    static constexpr std::string_view kRemoved = "Removed Associations";

    explicit MimeAppsList(std::string_view text);

    // Makes `desktopId` the whole value of `mimeType` in the group, adding the
    // line (and the group) when missing.
    void SetOnly(std::string_view group, std::string_view mimeType, std::string_view desktopId);
    // Puts `desktopId` first in the list of `mimeType`, keeping the others.
    void Prepend(std::string_view group, std::string_view mimeType, std::string_view desktopId);
    // Takes `desktopId` (ignoring letter case) out of the lists of every type
    // in the group, or of `mimeType` only when given; a list left empty loses
    // its line.
    void Remove(std::string_view group, std::string_view desktopId, std::string_view mimeType = {});
    // The first entry of `mimeType`'s list in the group, empty when none.
    std::string First(std::string_view group, std::string_view mimeType) const;

    std::string Text() const;

private:
    struct Line
    {
        std::string text;
        std::string group; // the group the line belongs to
        bool isEntry = false;
        std::string key;   // as written, trimmed
        std::string value; // trimmed
        bool crlf = false;
    };

    static Line PlainLine(std::string text, std::string group);
    bool Matches(const Line& line, std::string_view group, std::string_view key) const;
    void Rewrite(Line& line, const std::vector<std::string>& items);
    // Puts desktopId first in mimeType's list, alone or before the others.
    void PutFirst(std::string_view group, std::string_view mimeType, std::string_view desktopId,
                  bool keepOthers);
    void Insert(std::string_view group, std::string_view key, std::string_view desktopId);

    std::vector<Line> m_lines;
    bool m_finalNewline = true;
};

} // namespace shell
