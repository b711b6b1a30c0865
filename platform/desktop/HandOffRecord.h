// What a second start's copy-data record carries: its files, each path with
// its NUL, one after another. A record of one path is the one-file record of
// old, so either side may be the older.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace desktop {

// The record of paths, as many leading ones as fit in limit bytes; a path
// that does not fit is left out with every one after it, and *leftOut (when
// given) says how many were. Empty paths, and paths holding a NUL, are
// skipped.
std::string HandOffRecord(const std::vector<std::string>& paths, std::size_t limit,
                          std::size_t* leftOut = nullptr);

// The paths of a record, in order; none when the record does not end with a
// NUL (no text of ours), empty texts between NULs skipped.
std::vector<std::string> HandOffPaths(const std::string& record);

} // namespace desktop
