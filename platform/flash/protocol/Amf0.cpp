#include "Amf0.h"

#include <bit>
#include <cstring>
#include <utility>

namespace flash {
namespace {

enum Marker : unsigned char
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

bool ReadU8(std::string_view data, std::size_t& pos, unsigned& out)
{
    if (data.size() - pos < 1)
        return false;
    out = static_cast<unsigned char>(data[pos++]);
    return true;
}

bool ReadBigEndian(std::string_view data, std::size_t& pos, std::size_t bytes, std::uint64_t& out)
{
    if (data.size() - pos < bytes)
        return false;
    out = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        out = (out << 8) | static_cast<unsigned char>(data[pos++]);
    return true;
}

bool ReadDouble(std::string_view data, std::size_t& pos, double& out)
{
    std::uint64_t bits = 0;
    if (!ReadBigEndian(data, pos, 8, bits))
        return false;
    out = std::bit_cast<double>(bits);
    return true;
}

bool ReadUtf8(std::string_view data, std::size_t& pos, std::size_t lengthBytes, std::string& out)
{
    std::uint64_t length = 0;
    if (!ReadBigEndian(data, pos, lengthBytes, length) || data.size() - pos < length)
        return false;
    out.assign(data.substr(pos, static_cast<std::size_t>(length)));
    pos += static_cast<std::size_t>(length);
    return true;
}

// Name/value pairs up to the end marker (an empty name then 0x09), as objects
// and ECMA arrays hold them.
bool ReadProperties(std::string_view data, std::size_t& pos, int depth,
                    std::vector<std::pair<std::string, Value>>& members)
{
    for (;;) {
        std::string name;
        if (!ReadUtf8(data, pos, 2, name))
            return false;
        if (name.empty() && pos < data.size() &&
            static_cast<unsigned char>(data[pos]) == kObjectEnd) {
            ++pos;
            return true;
        }
        auto value = ReadAmf0Value(data, pos, depth + 1);
        if (!value)
            return false;
        members.emplace_back(std::move(name), std::move(*value));
    }
}

} // namespace

std::optional<Value> ReadAmf0Value(std::string_view data, std::size_t& pos, int depth)
{
    if (depth > kMaxAmfDepth || pos > data.size())
        return std::nullopt;
    std::size_t p = pos;
    unsigned marker = 0;
    if (!ReadU8(data, p, marker))
        return std::nullopt;

    Value value;
    switch (marker) {
    case kNumber: {
        double n = 0;
        if (!ReadDouble(data, p, n))
            return std::nullopt;
        value = Value::Number(n);
        break;
    }
    case kBoolean: {
        unsigned b = 0;
        if (!ReadU8(data, p, b))
            return std::nullopt;
        value = Value::Boolean(b != 0);
        break;
    }
    case kString:
    case kLongString: {
        std::string s;
        if (!ReadUtf8(data, p, marker == kString ? 2 : 4, s))
            return std::nullopt;
        value = Value::String(std::move(s));
        break;
    }
    case kObject:
        value = Value::Object({});
        if (!ReadProperties(data, p, depth, value.members))
            return std::nullopt;
        break;
    case kEcmaArray: {
        // The count is a hint that writers often get wrong; the end marker decides.
        std::uint64_t count = 0;
        if (!ReadBigEndian(data, p, 4, count))
            return std::nullopt;
        value = Value::Object({});
        if (!ReadProperties(data, p, depth, value.members))
            return std::nullopt;
        break;
    }
    case kStrictArray: {
        std::uint64_t count = 0;
        if (!ReadBigEndian(data, p, 4, count))
            return std::nullopt;
        // Each item takes at least one byte, so a larger count cannot be real.
        if (count > data.size() - p)
            return std::nullopt;
        std::vector<Value> items;
        items.reserve(static_cast<std::size_t>(count));
        for (std::uint64_t i = 0; i < count; ++i) {
            auto item = ReadAmf0Value(data, p, depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        value = Value::Array(std::move(items));
        break;
    }
    case kDate: {
        double ms = 0;
        std::uint64_t zone = 0; // always written as 0 and ignored by readers
        if (!ReadDouble(data, p, ms) || !ReadBigEndian(data, p, 2, zone))
            return std::nullopt;
        value = Value::Number(ms);
        break;
    }
    case kNull:
        value = Value::Null();
        break;
    case kUndefined:
        value = Value::Undefined();
        break;
    default:
        // Movie clips, references, typed objects, XML and the AMF3 switch never
        // appear in the metadata that we read.
        return std::nullopt;
    }
    pos = p;
    return value;
}

std::optional<ScriptData> ReadScriptData(std::string_view body)
{
    std::size_t pos = 0;
    auto name = ReadAmf0Value(body, pos);
    if (!name || name->type != Value::Type::String)
        return std::nullopt;
    auto value = ReadAmf0Value(body, pos);
    if (!value)
        return std::nullopt;
    return ScriptData{std::move(name->string), std::move(*value)};
}

} // namespace flash
