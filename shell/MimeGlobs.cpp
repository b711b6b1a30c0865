#include "MimeGlobs.h"

#include "AsciiText.h"
#include "TextFile.h"

#include <algorithm>
#include <charconv>

namespace shell {

namespace {

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t end = std::min(line.find(':', start), line.size());
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

} // namespace

GlobLines ReadGlobLines(std::string_view globs2, std::string_view pattern)
{
    GlobLines result;
    size_t start = 0;
    while (start < globs2.size()) {
        const size_t end = std::min(globs2.find('\n', start), globs2.size());
        std::string_view line = globs2.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        // weight:type:glob[:flags[:...]]
        const auto fields = SplitFields(line);
        if (fields.size() < 3)
            continue;
        int weight = 0;
        const auto [ptr, ec] =
            std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), weight);
        if (ec != std::errc() || ptr != fields[0].data() + fields[0].size())
            continue;
        if (fields[2] == "__NOGLOBS__") {
            result.clearedTypes.emplace_back(fields[1]);
            continue;
        }
        bool caseSensitive = false;
        if (fields.size() > 3) {
            const std::string_view flags = fields[3];
            size_t f = 0;
            while (f <= flags.size()) {
                const size_t comma = std::min(flags.find(',', f), flags.size());
                caseSensitive = caseSensitive || flags.substr(f, comma - f) == "cs";
                f = comma + 1;
            }
        }
        if (caseSensitive ? fields[2] == pattern : EqualsIgnoringCase(fields[2], pattern))
            result.matches.push_back({std::string(fields[1]), weight});
    }
    return result;
}

std::string LookUpGlobType(const std::vector<std::string>& dataDirs, std::string_view pattern)
{
    GlobMatch best;
    std::vector<std::string> cleared;
    for (const auto& dir : dataDirs) {
        const auto text = ReadTextFile(dir + "/mime/globs2");
        if (!text)
            continue;
        const GlobLines lines = ReadGlobLines(*text, pattern);
        for (const auto& match : lines.matches) {
            if (std::find(cleared.begin(), cleared.end(), match.mimeType) != cleared.end())
                continue;
            if (best.mimeType.empty() || match.weight > best.weight)
                best = match;
        }
        cleared.insert(cleared.end(), lines.clearedTypes.begin(), lines.clearedTypes.end());
    }
    return best.mimeType;
}

} // namespace shell
