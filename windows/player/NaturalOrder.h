// The order people expect file names in: "clip 2" before "clip 10".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether a sorts before b: runs of digits compare by their value (with
// fewer leading zeros first on a tie), everything else byte by byte with
// ASCII letters folded to one case; names that still tie fall back to plain
// byte order, so the order is total.
bool NaturalLess(std::string_view a, std::string_view b);

// The name after (direction > 0) or before `current` among `names` (in any
// order), in natural order; nothing at either end. `current` need not be
// among them (a file deleted meanwhile still has neighbours).
std::optional<std::string> NeighbourName(std::vector<std::string> names, const std::string& current,
                                         int direction);
