#include "Amf0.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace flash {
namespace {

using namespace amf0;

// Arrays are filled as they are read; a count claims nothing until the items
// are there, so a reservation stays this small whatever the count says.
constexpr std::size_t kMaxReserve = 1024;

bool IsContainer(unsigned marker)
{
    return marker == kObject || marker == kEcmaArray || marker == kStrictArray;
}

// What became of the entries of the value read first: once one is dropped,
// the rest are too, so what is kept of it is a run from its start.
struct Tally
{
    std::size_t leftOut = 0;
    bool full = false;
};

class Reader
{
public:
    Reader(std::string_view data, std::size_t pos, const Amf0Limits& limits)
        : m_data(data), m_pos(pos), m_limits(limits)
    {
    }

    std::size_t pos() const { return m_pos; }

    // A value to be kept (the caller has counted it against maxValues).
    std::optional<Value> Read(int depth, Tally* tally = nullptr);
    // Reads past a value, keeping nothing.
    bool Skip(int depth);

private:
    bool U8(unsigned& out)
    {
        if (m_data.size() - m_pos < 1)
            return false;
        out = static_cast<unsigned char>(m_data[m_pos++]);
        return true;
    }
    bool BigEndian(std::size_t bytes, std::uint64_t& out)
    {
        if (m_data.size() - m_pos < bytes)
            return false;
        out = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            out = (out << 8) | static_cast<unsigned char>(m_data[m_pos++]);
        return true;
    }
    bool Bytes(std::size_t lengthBytes, std::string_view& out)
    {
        std::uint64_t length = 0;
        if (!BigEndian(lengthBytes, length) || m_data.size() - m_pos < length)
            return false;
        out = m_data.substr(m_pos, static_cast<std::size_t>(length));
        m_pos += static_cast<std::size_t>(length);
        return true;
    }
    // The marker at the read position and the size of the text the value
    // there would keep (a string's bytes), without reading it.
    bool Peek(unsigned& marker, std::uint64_t& textBytes) const
    {
        if (m_pos >= m_data.size())
            return false;
        marker = static_cast<unsigned char>(m_data[m_pos]);
        textBytes = 0;
        const std::size_t lengthBytes = marker == kString ? 2 : marker == kLongString ? 4 : 0;
        if (lengthBytes && m_data.size() - m_pos - 1 >= lengthBytes) {
            for (std::size_t i = 0; i < lengthBytes; ++i)
                textBytes = (textBytes << 8) | static_cast<unsigned char>(m_data[m_pos + 1 + i]);
        }
        return true;
    }
    // Whether one more entry, whose name and value hold `text` bytes, fits.
    bool Fits(std::size_t keptEntries, std::uint64_t text) const
    {
        return keptEntries < m_limits.maxEntries && m_values < m_limits.maxValues &&
               text <= m_limits.maxTextBytes - m_text;
    }
    // The entry whose value is at the read position: kept into members
    // when it fits, otherwise read past (and counted, when asked).
    bool Entry(std::string_view name, int depth, Value& container, Tally* tally);
    bool Properties(int depth, Value& container, Tally* tally);
    bool SkipProperties(int depth);
    // Name/value pairs up to the end marker: take(name) reads each value.
    template <typename Take> bool EachProperty(Take take);
    // Reads past count items of a strict array, counting them when asked.
    bool SkipItems(std::uint64_t count, int depth, Tally* tally);

    std::string_view m_data;
    std::size_t m_pos;
    const Amf0Limits& m_limits;
    std::size_t m_values = 0;
    std::size_t m_text = 0;
};

bool Reader::Entry(std::string_view name, int depth, Value& container, Tally* tally)
{
    unsigned marker = 0;
    std::uint64_t text = 0;
    if (!Peek(marker, text))
        return false;
    if ((tally && tally->full) || !Fits(container.members.size(), name.size() + text)) {
        if (tally) {
            tally->full = true;
            if (!IsContainer(marker))
                ++tally->leftOut;
        }
        return Skip(depth + 1);
    }
    ++m_values;
    m_text += name.size() + static_cast<std::size_t>(text);
    std::optional<Value> value = Read(depth + 1);
    if (!value)
        return false;
    container.members.emplace_back(std::string(name), std::move(*value));
    return true;
}

template <typename Take> bool Reader::EachProperty(Take take)
{
    for (;;) {
        std::string_view name;
        if (!Bytes(2, name))
            return false;
        if (name.empty() && m_pos < m_data.size() &&
            static_cast<unsigned char>(m_data[m_pos]) == kObjectEnd) {
            ++m_pos;
            return true;
        }
        if (!take(name))
            return false;
    }
}

bool Reader::Properties(int depth, Value& container, Tally* tally)
{
    return EachProperty(
        [&](std::string_view name) { return Entry(name, depth, container, tally); });
}

bool Reader::SkipProperties(int depth)
{
    return EachProperty([&](std::string_view) { return Skip(depth + 1); });
}

std::optional<Value> Reader::Read(int depth, Tally* tally)
{
    if (depth > kMaxAmfDepth)
        return std::nullopt;
    unsigned marker = 0;
    if (!U8(marker))
        return std::nullopt;

    Value value;
    switch (marker) {
    case kNumber:
    case kDate: {
        std::uint64_t bits = 0;
        std::uint64_t zone = 0; // a date's, always written as 0 and ignored by readers
        if (!BigEndian(8, bits) || (marker == kDate && !BigEndian(2, zone)))
            return std::nullopt;
        value = Value::Number(std::bit_cast<double>(bits));
        break;
    }
    case kBoolean: {
        unsigned b = 0;
        if (!U8(b))
            return std::nullopt;
        value = Value::Boolean(b != 0);
        break;
    }
    case kString:
    case kLongString: {
        std::string_view s;
        if (!Bytes(marker == kString ? 2 : 4, s))
            return std::nullopt;
        value = Value::String(std::string(s));
        break;
    }
    case kObject:
        value = Value::Object({});
        if (!Properties(depth, value, tally))
            return std::nullopt;
        break;
    case kEcmaArray: {
        // The count is a hint that writers often get wrong; the end marker decides.
        std::uint64_t count = 0;
        if (!BigEndian(4, count))
            return std::nullopt;
        value = Value::Object({});
        if (!Properties(depth, value, tally))
            return std::nullopt;
        break;
    }
    case kStrictArray: {
        std::uint64_t count = 0;
        if (!BigEndian(4, count))
            return std::nullopt;
        // Each item takes at least one byte, so a larger count cannot be real.
        if (count > m_data.size() - m_pos)
            return std::nullopt;
        value = Value::Array({});
        value.members.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>({count, kMaxReserve, m_limits.maxEntries})));
        for (std::uint64_t i = 0; i < count; ++i) {
            // Once nothing more can be kept, the rest is read past in one go.
            if ((tally && tally->full) || value.members.size() >= m_limits.maxEntries ||
                m_values >= m_limits.maxValues) {
                if (tally)
                    tally->full = true;
                if (!SkipItems(count - i, depth, tally))
                    return std::nullopt;
                break;
            }
            if (!Entry(std::to_string(i), depth, value, tally))
                return std::nullopt;
        }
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
    return value;
}

bool Reader::Skip(int depth)
{
    if (depth > kMaxAmfDepth)
        return false;
    unsigned marker = 0;
    if (!U8(marker))
        return false;
    std::uint64_t skipped = 0;
    std::string_view text;
    switch (marker) {
    case kNumber:
        return BigEndian(8, skipped);
    case kDate:
        return BigEndian(8, skipped) && BigEndian(2, skipped);
    case kBoolean:
        return BigEndian(1, skipped);
    case kString:
        return Bytes(2, text);
    case kLongString:
        return Bytes(4, text);
    case kNull:
    case kUndefined:
        return true;
    case kObject:
        return SkipProperties(depth);
    case kEcmaArray:
        return BigEndian(4, skipped) && SkipProperties(depth);
    case kStrictArray: {
        std::uint64_t count = 0;
        if (!BigEndian(4, count) || count > m_data.size() - m_pos)
            return false;
        return SkipItems(count, depth, nullptr);
    }
    default:
        return false;
    }
}

bool Reader::SkipItems(std::uint64_t count, int depth, Tally* tally)
{
    // Runs of plain values are what bombs are made of: those are stepped
    // over here without a call each, but at no deeper a level than reading
    // them would allow.
    if (count > 0 && depth + 1 > kMaxAmfDepth)
        return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (m_pos >= m_data.size())
            return false;
        const unsigned marker = static_cast<unsigned char>(m_data[m_pos]);
        std::size_t step = 0;
        if (marker == kNull || marker == kUndefined)
            step = 1;
        else if (marker == kBoolean)
            step = 2;
        else if (marker == kNumber)
            step = 9;
        if (step > 0) {
            if (m_data.size() - m_pos < step)
                return false;
            m_pos += step;
        } else if (!Skip(depth + 1)) {
            return false;
        }
        if (tally && !IsContainer(marker))
            ++tally->leftOut;
    }
    return true;
}

} // namespace

std::optional<Value> ReadAmf0Value(std::string_view data, std::size_t& pos, int depth)
{
    if (pos > data.size())
        return std::nullopt;
    const Amf0Limits none;
    Reader reader(data, pos, none);
    std::optional<Value> value = reader.Read(depth);
    if (value)
        pos = reader.pos();
    return value;
}

bool SkipAmf0Value(std::string_view data, std::size_t& pos, int depth)
{
    if (pos > data.size())
        return false;
    const Amf0Limits none;
    Reader reader(data, pos, none);
    if (!reader.Skip(depth))
        return false;
    pos = reader.pos();
    return true;
}

std::optional<ScriptData> ReadScriptData(std::string_view body, const Amf0Limits& limits)
{
    std::size_t pos = 0;
    auto name = ReadAmf0Value(body, pos);
    if (!name || name->type != Value::Type::String)
        return std::nullopt;
    Reader reader(body, pos, limits);
    ScriptData script;
    Tally tally;
    std::optional<Value> value = reader.Read(0, &tally);
    if (!value)
        return std::nullopt;
    script.leftOut = tally.leftOut;
    // A bare string as the value holds no entries to bound; it is bounded
    // as the text of one.
    if (value->type == Value::Type::String && value->string.size() > limits.maxTextBytes)
        value->string.resize(limits.maxTextBytes);
    script.name = std::move(name->string);
    script.value = std::move(*value);
    return script;
}

} // namespace flash
