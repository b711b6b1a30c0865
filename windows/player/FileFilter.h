// The file dialogs' filter texts are kept in the string table in the
// "Description|pattern|...||" form; Qt's dialogs want "Description (pattern)"
// entries joined by ";;".
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Converts a "|"-separated filter ("Flash Video Files|*.flv|All Files|*.*||")
// into Qt's form ("Flash Video Files (*.flv);;All Files (*.*)"). Patterns
// listed with ";" become space-separated; a description that already ends
// with them in parentheses is kept as it is; an empty description ends the
// list.
std::string ConvertFilterToQt(std::string_view filter);

// The same filter as a list of entries, each its description and patterns
// ("*.flv"; "*" for an entry without any), as the desktop portal takes them.
struct FilterEntry
{
    std::string description;
    std::vector<std::string> patterns;

    bool operator==(const FilterEntry&) const = default;
};
std::vector<FilterEntry> SplitFilter(std::string_view filter);
