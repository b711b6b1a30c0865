// What the shared MIME database says of a file name: the globs2 files of the
// data directories, read as MIME database readers do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct GlobMatch
{
    std::string mimeType;
    int weight = 0;

    bool operator==(const GlobMatch&) const = default;
};

struct GlobLines
{
    std::vector<GlobMatch> matches;        // in file order
    std::vector<std::string> clearedTypes; // types whose globs of lower folders are dropped
};

// The lines of one globs2 text whose literal glob is `pattern` (such as
// "*.flv"), compared ignoring case unless the line carries the "cs" flag, and
// the types marked __NOGLOBS__.
GlobLines ReadGlobLines(std::string_view globs2, std::string_view pattern);

// The type of `pattern` over the MIME folders of the data directories, most
// important first ($XDG_DATA_HOME, then each of $XDG_DATA_DIRS): the highest
// weight wins, the more important folder on a tie. Empty when none knows it.
std::string LookUpGlobType(const std::vector<std::string>& dataDirs, std::string_view pattern);

} // namespace shell
