#include "HandOffRecord.h"

namespace desktop {

std::string HandOffRecord(const std::vector<std::string>& paths, std::size_t limit,
                          std::size_t* leftOut)
{
    std::string record;
    std::size_t left = 0;
    for (const std::string& path : paths) {
        // A NUL would end the path early on the other side.
        if (path.empty() || path.find('\0') != std::string::npos)
            continue;
        // The list keeps its order: once one is left out, so are the rest,
        // or a later file would play in its place.
        if (left > 0 || record.size() + path.size() + 1 > limit) {
            ++left;
            continue;
        }
        record += path;
        record += '\0';
    }
    if (leftOut)
        *leftOut = left;
    return record;
}

std::vector<std::string> HandOffPaths(const std::string& record)
{
    std::vector<std::string> paths;
    if (record.empty() || record.back() != '\0')
        return paths;
    std::size_t start = 0;
    while (start < record.size()) {
        const std::size_t end = record.find('\0', start);
        if (end > start)
            paths.push_back(record.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

} // namespace desktop
