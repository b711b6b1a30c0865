// AMF0 as FLV script-data tags use it, read from memory. Every length is
// checked against the bytes left and nesting is bounded, since the bytes come
// from files of unknown origin; no count in the data makes the reader reserve
// more than the bytes left could hold, and limits bound what it keeps.
#pragma once

#include "Value.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace flash {

inline constexpr int kMaxAmfDepth = 64;

// The type markers that the readers take; any other fails.
namespace amf0 {
enum Marker : std::uint8_t
{
    kNumber = 0x00,
    kBoolean = 0x01,
    kString = 0x02,
    kObject = 0x03,
    kNull = 0x05,
    kUndefined = 0x06,
    kEcmaArray = 0x08,
    kObjectEnd = 0x09,
    kStrictArray = 0x0A,
    kDate = 0x0B,
    kLongString = 0x0C,
};
} // namespace amf0

// How much of a value a reader keeps. Past a limit the rest is still read to
// its end (a value must be well formed throughout to be read at all), but
// what did not fit is dropped: an entry of an object or array (name and
// value) is kept whole or not at all.
struct Amf0Limits
{
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t maxEntries = kNone;   // entries kept of any one object or array
    std::size_t maxValues = kNone;    // values kept in all, at any depth
    std::size_t maxTextBytes = kNone; // bytes of names and strings kept in all
};

struct ScriptData
{
    std::string name; // the first value, a string: "onMetaData"
    Value value;      // the second value; ECMA arrays and objects become Objects
    // Entries of the value itself (not of what it holds) whose value is no
    // object or array, read but not kept for the limits. What is kept of the
    // value's own entries is a run from its first: after one is dropped, every
    // later one is too.
    std::size_t leftOut = 0;
    // Where the tag lies, when read from a file: the offset of its header
    // and its length with its header and the PreviousTagSize after it.
    std::uint64_t tagOffset = 0;
    std::uint64_t tagLength = 0;
    // The entries of the value itself, kept or not.
    std::size_t Entries() const { return value.members.size() + leftOut; }
};

// Reads one AMF0 value at data[pos]; advances pos past it. nullopt on any
// malformed or truncated input. Date becomes a Number (ms), Long String a
// String, strict arrays Arrays, references and unsupported markers fail.
std::optional<Value> ReadAmf0Value(std::string_view data, std::size_t& pos, int depth = 0);

// Reads past one value at data[pos] without building it: the same values,
// depth and faults as ReadAmf0Value, in time linear in the bytes and no
// memory. Advances pos past it; false (pos unchanged) where that fails.
bool SkipAmf0Value(std::string_view data, std::size_t& pos, int depth = 0);

// The body of a script-data tag: name then value.
std::optional<ScriptData> ReadScriptData(std::string_view body, const Amf0Limits& limits = {});

// The first onMetaData script tag of the FLV file at path (reads tag headers
// until it finds one, at most the first 1 MiB of tags); nullopt when none,
// or when path is no regular file (never waiting on a pipe or device).
std::optional<ScriptData> ReadFlvScriptData(const std::string& path, const Amf0Limits& limits = {});
// Its value alone.
std::optional<Value> ReadFlvMetaData(const std::string& path);

} // namespace flash
