// Comparison of the ASCII names in the desktop's files: desktop ids, MIME
// types and glob patterns, whose letter case carries no meaning.
#pragma once

#include <algorithm>
#include <string_view>

namespace shell {

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace shell
