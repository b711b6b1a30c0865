#include "flv/container/FlvMetaData.h"

#include "platform/flash/protocol/Amf0.h"

#include <cstring>
#include <string_view>

namespace flv {

namespace {

using namespace flash::amf0;

std::string_view View(const std::uint8_t* data, std::size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

std::uint64_t BigEndian(const std::uint8_t* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// A property name: 16-bit length and bytes.
bool SkipName(const std::uint8_t* data, std::size_t size, std::size_t& pos, std::size_t& length)
{
    if (size - pos < 2)
        return false;
    length = static_cast<std::size_t>(BigEndian(data + pos, 2));
    pos += 2;
    if (size - pos < length)
        return false;
    pos += length;
    return true;
}

// Passes over one value, as flash::ReadAmf0Value would read it.
bool SkipValue(const std::uint8_t* data, std::size_t size, std::size_t& pos, int depth)
{
    return flash::SkipAmf0Value(View(data, size), pos, depth);
}

bool IsScalar(std::uint8_t marker)
{
    return marker == kNumber || marker == kBoolean || marker == kString || marker == kLongString ||
           marker == kNull || marker == kUndefined || marker == kDate;
}

bool IsDeclaredKey(const std::string& name)
{
    for (const char* key : kDeclaredKeys)
        if (name == key)
            return true;
    return false;
}

// A strict array of numbers. Its count is checked against the bytes, and
// what it reserves is bounded by them too (each number takes nine).
bool ReadNumberArray(const std::uint8_t* data, std::size_t size, std::vector<double>& out)
{
    if (size < 5 || data[0] != kStrictArray)
        return false;
    const std::uint64_t count = BigEndian(data + 1, 4);
    if (count > (size - 5) / 9)
        return false;
    out.clear();
    out.reserve(static_cast<std::size_t>(count));
    const std::string_view bytes = View(data, size);
    std::size_t pos = 5;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (data[pos] != kNumber)
            return false;
        std::optional<flash::Value> v = flash::ReadAmf0Value(bytes, pos);
        if (!v)
            return false;
        out.push_back(v->number);
    }
    return true;
}

// keyframes: an object (or ECMA array) holding the two arrays.
void ReadKeyframes(const std::uint8_t* data, std::size_t size, KeyframeIndex& out)
{
    out.present = true;
    std::size_t pos = 1;
    if (size < 1 || (data[0] != kObject && data[0] != kEcmaArray))
        return;
    if (data[0] == kEcmaArray)
        pos += 4;
    bool positions = false, times = false, faulty = false;
    while (pos < size) {
        std::size_t start = pos, length = 0;
        if (!SkipName(data, size, pos, length))
            return;
        if (length == 0 && pos < size && data[pos] == kObjectEnd)
            break;
        const std::string name(reinterpret_cast<const char*>(data + start + 2), length);
        const std::size_t valueAt = pos;
        if (!SkipValue(data, size, pos, 2))
            return;
        if (name == "filepositions" && !positions) {
            positions = true;
            faulty |= !ReadNumberArray(data + valueAt, pos - valueAt, out.filepositions);
        } else if (name == "times" && !times) {
            times = true;
            faulty |= !ReadNumberArray(data + valueAt, pos - valueAt, out.times);
        }
    }
    out.wellFormed = positions && times && !faulty && out.filepositions.size() == out.times.size();
}

} // namespace

const flash::Value* FlvMetaData::Find(const std::string& key) const
{
    for (const auto& [name, value] : values)
        if (name == key)
            return &value;
    return nullptr;
}

std::optional<double> FlvMetaData::Number(const std::string& key) const
{
    const flash::Value* v = Find(key);
    if (!v || v->type != flash::Value::Type::Number)
        return std::nullopt;
    return v->number;
}

std::optional<bool> FlvMetaData::Boolean(const std::string& key) const
{
    const flash::Value* v = Find(key);
    if (!v || v->type != flash::Value::Type::Boolean)
        return std::nullopt;
    return v->boolean;
}

std::optional<std::string> ScriptDataName(const std::uint8_t* body, std::size_t size)
{
    if (size < 1 || (body[0] != kString && body[0] != kLongString))
        return std::nullopt;
    std::size_t pos = 0;
    std::optional<flash::Value> name = flash::ReadAmf0Value(View(body, size), pos);
    if (!name)
        return std::nullopt;
    return std::move(name->string);
}

std::size_t ParseScriptData(const std::uint8_t* body, std::size_t size)
{
    if (size < 1 || (body[0] != kString && body[0] != kLongString))
        return 0;
    std::size_t pos = 0;
    if (!SkipValue(body, size, pos, 0) || !SkipValue(body, size, pos, 0))
        return 0;
    return pos;
}

bool ParseOnMetaData(const std::uint8_t* body, std::size_t size, FlvMetaData& out,
                     bool keepProperties)
{
    out = FlvMetaData{};
    bool failed = false;
    const bool parsed = ForEachMetaDataProperty(
        body, size, [&](std::string_view name, const std::uint8_t* value, std::size_t n) {
            if (failed)
                return;
            std::string key(name);
            if (key == "keyframes" && !out.keyframes.present) {
                ReadKeyframes(value, n, out.keyframes);
            } else if (key == "cuePoints" && out.cuePoints.empty()) {
                out.cuePoints = ParseCuePointArray(value, n);
            } else if (IsDeclaredKey(key) && !out.Find(key) && IsScalar(value[0])) {
                std::size_t at = 0;
                std::optional<flash::Value> v = flash::ReadAmf0Value(View(value, n), at);
                if (!v) {
                    failed = true;
                    return;
                }
                out.values.emplace_back(key, std::move(*v));
            }
            if (keepProperties)
                out.properties.push_back(
                    {std::move(key), std::vector<std::uint8_t>(value, value + n)});
        });
    return parsed && !failed;
}

bool ForEachMetaDataProperty(const std::uint8_t* body, std::size_t size,
                             const MetaDataVisitor& visit)
{
    std::optional<std::string> name = ScriptDataName(body, size);
    if (!name || *name != "onMetaData" || !ParseScriptData(body, size))
        return false;
    std::size_t pos = 3 + name->size();
    if (body[0] == kLongString)
        pos += 2;
    // Only an object or ECMA array has properties; any other whole value
    // declares nothing.
    if (body[pos] != kObject && body[pos] != kEcmaArray)
        return true;
    pos += body[pos] == kEcmaArray ? 5 : 1;
    for (;;) {
        std::size_t start = pos, length = 0;
        if (!SkipName(body, size, pos, length))
            return false;
        if (length == 0 && pos < size && body[pos] == kObjectEnd)
            return true;
        const std::size_t valueAt = pos;
        if (!SkipValue(body, size, pos, 1))
            return false;
        visit(View(body + start + 2, length), body + valueAt, pos - valueAt);
    }
}

} // namespace flv
