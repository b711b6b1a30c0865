#include "MetaInfoText.h"

namespace flash {

Amf0Limits MetaInfoLimits()
{
    Amf0Limits limits;
    limits.maxEntries = kMaxMetaInfoLines;
    limits.maxValues = 4 * kMaxMetaInfoLines;
    limits.maxTextBytes = kMaxMetaInfoBytes;
    return limits;
}

std::string ScalarText(const Value& value)
{
    switch (value.type) {
    case Value::Type::Undefined:
        return "undefined";
    case Value::Type::Null:
        return "null";
    case Value::Type::Boolean:
        return value.boolean ? "true" : "false";
    case Value::Type::Number:
        return NumberToText(value.number);
    case Value::Type::String:
        return value.string;
    case Value::Type::Array:
    case Value::Type::Object:
        break;
    }
    return {};
}

std::string LeftOutLine(std::size_t count)
{
    return "(" + std::to_string(count) + (count == 1 ? " more entry" : " more entries") +
           " left out)";
}

std::string MetaInfoText(const Value& info, std::size_t leftOut)
{
    std::string text;
    std::size_t lines = 0;
    std::size_t dropped = 0;
    if (info.type == Value::Type::Array || info.type == Value::Type::Object) {
        for (const auto& [name, value] : info.members) {
            if (value.type == Value::Type::Array || value.type == Value::Type::Object)
                continue;
            // Once one does not fit, the rest is counted, not shown: the
            // lines stay in file order with nothing missing between them.
            const std::string line = name + " = " + ScalarText(value);
            const std::size_t added = line.size() + (text.empty() ? 0 : 1);
            if (dropped > 0 || lines == kMaxMetaInfoLines ||
                added > kMaxMetaInfoBytes - text.size()) {
                ++dropped;
                continue;
            }
            if (!text.empty())
                text += '\n';
            text += line;
            ++lines;
        }
    }
    // Those dropped while reading came after all that was kept.
    if (dropped + leftOut > 0) {
        if (!text.empty())
            text += '\n';
        text += LeftOutLine(dropped + leftOut);
    }
    return text;
}

} // namespace flash
