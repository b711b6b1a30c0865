// A script value as it crosses between host and movie: the ExternalInterface
// XML values and the AMF0 values of an FLV file's onMetaData both map onto it.
// Plain C++, so parsers of outside input can be fuzzed without Qt.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace flash {

struct Value
{
    enum class Type { Undefined, Null, Boolean, Number, String, Array, Object };

    Type type = Type::Undefined;
    bool boolean = false;
    double number = 0;
    std::string string;
    // Array: ("0", v), ("1", v), ... in order; Object: properties in their
    // order of appearance (file order for metadata).
    std::vector<std::pair<std::string, Value>> members;

    static Value Undefined() { return {}; }
    static Value Null();
    static Value Boolean(bool b);
    static Value Number(double n);
    static Value String(std::string s);
    static Value Array(std::vector<Value> items);
    static Value Object(std::vector<std::pair<std::string, Value>> properties);

    bool operator==(const Value&) const = default;
};

// Shortest decimal text that reads back as the same double ("330", "68.42",
// "0.1"); "NaN", "Infinity", "-Infinity" as a script engine writes them.
std::string NumberToText(double n);

} // namespace flash
