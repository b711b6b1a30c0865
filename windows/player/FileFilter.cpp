#include "windows/player/FileFilter.h"

#include <vector>

namespace {

std::vector<std::string_view> SplitAtBars(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return parts;
}

std::vector<std::string> Patterns(std::string_view patterns)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t semi = patterns.find(';', start);
        std::string_view one = patterns.substr(
            start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
        while (!one.empty() && one.front() == ' ')
            one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ')
            one.remove_suffix(1);
        if (!one.empty())
            out.emplace_back(one);
        if (semi == std::string_view::npos)
            break;
        start = semi + 1;
    }
    if (out.empty())
        out.emplace_back("*"); // every file
    return out;
}

std::string PatternsForQt(std::string_view patterns)
{
    std::string out;
    for (const std::string& one : Patterns(patterns)) {
        if (!out.empty())
            out += ' ';
        out += one;
    }
    return out;
}

// Whether the description already shows its patterns the way Qt reads them,
// as "MP3 Files(*.mp3)" does; adding them again would show them twice.
bool EndsWithPatterns(std::string_view description, std::string_view patterns)
{
    const std::size_t size = patterns.size() + 2;
    return description.size() >= size &&
           description.substr(description.size() - size) == "(" + std::string(patterns) + ")";
}

} // namespace

std::string ConvertFilterToQt(std::string_view filter)
{
    std::vector<std::string_view> parts = SplitAtBars(filter);
    std::string out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break;
        const std::string patterns = PatternsForQt(parts[i + 1]);
        if (!out.empty())
            out += ";;";
        out += parts[i];
        if (!EndsWithPatterns(parts[i], patterns)) {
            out += " (";
            out += patterns;
            out += ')';
        }
    }
    return out;
}

std::vector<FilterEntry> SplitFilter(std::string_view filter)
{
    std::vector<std::string_view> parts = SplitAtBars(filter);
    std::vector<FilterEntry> entries;
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2)
        entries.push_back({std::string(parts[i]), Patterns(parts[i + 1])});
    return entries;
}
