// The ExternalInterface XML encoding of requests and values:
//   <invoke name="F" returntype="xml"><arguments>...</arguments></invoke>
//   <number>n</number> <string>s</string> <true/> <false/> <null/> <undefined/>
//   <array><property id="0">v</property>...</array>
//   <object><property id="k">v</property>...</object>
// Text in <string> and attribute values is XML character data: the five
// predefined entities and numeric character references are decoded.
#pragma once

#include "Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace flash {

struct Invoke
{
    std::string name;
    std::vector<Value> arguments;
};

// Nesting deeper than this is refused, so hostile requests cannot exhaust the stack.
inline constexpr int kMaxValueDepth = 64;

// nullopt when the text is not one well-formed request (or value), with
// nothing but blanks around it.
std::optional<Invoke> ParseInvoke(std::string_view xml);
std::optional<Value> ParseValue(std::string_view xml);

// "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;" (for output of values).
std::string SerializeValue(const Value& value);
std::string SerializeInvoke(const Invoke& invoke);

} // namespace flash
