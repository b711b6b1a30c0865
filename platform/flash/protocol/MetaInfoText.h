// The metadata of a file as the player shows it: one line "name = value" for
// each property whose value is no object or array, in file order, values
// written as a script engine writes them. Bounded whatever the file holds: at
// most kMaxMetaInfoLines lines and kMaxMetaInfoBytes bytes, then one line
// that says how many more there were.
#pragma once

#include "Amf0.h"
#include "Value.h"

#include <cstddef>
#include <string>

namespace flash {

inline constexpr std::size_t kMaxMetaInfoLines = 1000;
inline constexpr std::size_t kMaxMetaInfoBytes = 64 * 1024;

// What to keep when reading metadata that is shown this way: the entries
// that can make lines, the text they can fill, and a few values besides for
// what the objects in it hold.
Amf0Limits MetaInfoLimits();

// The value's text as a script's String() gives it; empty for objects and arrays.
std::string ScalarText(const Value& value);

// The line that ends a text with count entries left out.
std::string LeftOutLine(std::size_t count);

// The lines of info's properties joined by "\n" (no "\n" after the last);
// leftOut more entries (dropped while reading) are counted in the last line.
// Empty when there is nothing to show.
std::string MetaInfoText(const Value& info, std::size_t leftOut = 0);

} // namespace flash
