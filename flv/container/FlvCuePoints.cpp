#include "flv/container/FlvCuePoints.h"

#include "flv/container/FlvAmf0Writer.h"

#include "platform/flash/protocol/Amf0.h"
#include "platform/flash/protocol/MetaInfoText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace flv {

namespace {

using flash::Value;

// What one cue point may hold: its few fields and a handful of parameters.
constexpr flash::Amf0Limits kCuePointLimits{64, 256, 16384};

const Value* Member(const Value& object, const char* name)
{
    for (const auto& [key, value] : object.members)
        if (key == name)
            return &value;
    return nullptr;
}

// A cue point object; fallbackMs when it names no time of its own.
std::optional<CuePoint> FromObject(const Value& object, std::optional<std::uint32_t> fallbackMs)
{
    if (object.type != Value::Type::Object)
        return std::nullopt;
    CuePoint point;
    const Value* time = Member(object, "time");
    if (time && time->type == Value::Type::Number && std::isfinite(time->number) &&
        time->number >= 0)
        point.time = time->number;
    else if (fallbackMs)
        point.time = *fallbackMs / 1000.0;
    else
        return std::nullopt;
    if (const Value* name = Member(object, "name"); name && name->type == Value::Type::String)
        point.name = name->string;
    if (const Value* type = Member(object, "type"); type && type->type == Value::Type::String)
        point.type = type->string;
    if (const Value* p = Member(object, "parameters"); p && p->type == Value::Type::Object)
        for (const auto& [key, value] : p->members)
            if (value.type != Value::Type::Object && value.type != Value::Type::Array)
                point.parameters.emplace_back(key, flash::ScalarText(value));
    return point;
}

void WriteObject(FlvAmf0Writer& w, const CuePoint& point)
{
    w.BeginObject();
    w.Name("name");
    w.String(point.name);
    w.Name("time");
    w.Number(point.time);
    w.Name("type");
    w.String(point.type.empty() ? "navigation" : point.type);
    w.Name("parameters");
    w.BeginObject();
    for (const auto& [key, value] : point.parameters) {
        w.Name(key);
        w.String(value);
    }
    w.EndObject();
    w.EndObject();
}

} // namespace

void CuePointList::Add(CuePoint point)
{
    if (m_points.size() >= kMostKept)
        return;
    auto at =
        std::lower_bound(m_points.begin(), m_points.end(), point,
                         [](const CuePoint& a, const CuePoint& b) { return a.time < b.time; });
    for (auto it = at; it != m_points.end() && it->time == point.time; ++it)
        if (it->name == point.name)
            return;
    // After those of the same time: equal times keep the file's order.
    while (at != m_points.end() && at->time == point.time)
        ++at;
    m_points.insert(at, std::move(point));
}

std::optional<CuePoint> ParseOnCuePoint(const std::uint8_t* body, std::size_t size,
                                        std::uint32_t tagMs)
{
    const std::string_view bytes(reinterpret_cast<const char*>(body), size);
    std::optional<flash::ScriptData> data = flash::ReadScriptData(bytes, kCuePointLimits);
    if (!data || data->name != "onCuePoint")
        return std::nullopt;
    return FromObject(data->value, tagMs);
}

std::vector<CuePoint> ParseCuePointArray(const std::uint8_t* value, std::size_t size)
{
    std::vector<CuePoint> points;
    if (size < 5 || value[0] != flash::amf0::kStrictArray)
        return points;
    const std::string_view bytes(reinterpret_cast<const char*>(value), size);
    std::size_t pos = 5;
    const std::size_t count = (std::size_t{value[1]} << 24) | (std::size_t{value[2]} << 16) |
                              (std::size_t{value[3]} << 8) | value[4];
    // Each entry is read alone, with a cue point's limits.
    for (std::size_t i = 0; i < count && pos < size && points.size() < CuePointList::kMostKept;
         ++i) {
        const std::size_t start = pos;
        if (!flash::SkipAmf0Value(bytes, pos, 1))
            break;
        const std::string_view entry = bytes.substr(start, pos - start);
        // The entry read as the value of a script tag named by nothing.
        std::string wrapped("\x02\x00\x00", 3);
        wrapped.append(entry);
        std::optional<flash::ScriptData> data = flash::ReadScriptData(wrapped, kCuePointLimits);
        if (data)
            if (std::optional<CuePoint> point = FromObject(data->value, std::nullopt))
                points.push_back(std::move(*point));
    }
    return points;
}

std::vector<std::uint8_t> OnCuePointBody(const CuePoint& point)
{
    std::vector<std::uint8_t> body;
    FlvAmf0Writer w(body);
    w.String("onCuePoint");
    WriteObject(w, point);
    return body;
}

std::vector<std::uint8_t> CuePointArrayValue(const std::vector<CuePoint>& points)
{
    std::vector<std::uint8_t> value;
    value.push_back(flash::amf0::kStrictArray);
    const std::uint32_t n = static_cast<std::uint32_t>(points.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        value.push_back(static_cast<std::uint8_t>(n >> shift));
    FlvAmf0Writer w(value);
    for (const CuePoint& p : points)
        WriteObject(w, p);
    return value;
}

std::string CueTimeText(double seconds)
{
    const long long ms = std::llround(seconds * 1000);
    char text[40];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    return text;
}

} // namespace flv
