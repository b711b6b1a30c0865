// AMF0 as FLV script-data tags use it, read from memory. Every length is
// checked against the bytes left and nesting is bounded, since the bytes come
// from files of unknown origin.
#pragma once

#include "Value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace flash {

inline constexpr int kMaxAmfDepth = 64;

struct ScriptData
{
    std::string name;  // the first value, a string: "onMetaData"
    Value value;       // the second value; ECMA arrays and objects become Objects
};

// Reads one AMF0 value at data[pos]; advances pos past it. nullopt on any
// malformed or truncated input. Date becomes a Number (ms), Long String a
// String, strict arrays Arrays, references and unsupported markers fail.
std::optional<Value> ReadAmf0Value(std::string_view data, std::size_t& pos, int depth = 0);

// The body of a script-data tag: name then value.
std::optional<ScriptData> ReadScriptData(std::string_view body);

// The first onMetaData script tag of the FLV file at path (reads tag headers
// until it finds one, at most the first 1 MiB of tags); nullopt when none.
std::optional<Value> ReadFlvMetaData(const std::string& path);

} // namespace flash
