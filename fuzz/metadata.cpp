// The bounded metadata path, from a script tag's body to the lines the player
// shows: whatever the body holds, what is kept and shown stays within bounds.
// Bodies reach the largest a script tag can hold (16 MiB): besides the input
// itself, the input describes one as a head, a unit repeated and a tail
//   [repeats: 3 bytes][head length: 2 bytes][head][unit length: 1 byte][unit][tail]
// so that small inputs make the huge counts and long runs of real bombs.
#include "Amf0.h"
#include "MetaInfoText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kMaxScriptTagBody = 0xFFFFFF;

std::size_t CountValues(const flash::Value& value)
{
    std::size_t n = 1;
    for (const auto& member : value.members)
        n += CountValues(member.second);
    return n;
}

std::size_t TextBytes(const flash::Value& value)
{
    std::size_t n = value.string.size();
    for (const auto& [name, member] : value.members)
        n += name.size() + TextBytes(member);
    return n;
}

void Check(std::string_view body)
{
    const flash::Amf0Limits limits = flash::MetaInfoLimits();
    const auto script = flash::ReadScriptData(body, limits);
    if (!script)
        return;
    const flash::Value& value = script->value;
    if (value.members.size() > limits.maxEntries || CountValues(value) > limits.maxValues + 1 ||
        TextBytes(value) > limits.maxTextBytes)
        __builtin_trap(); // kept more than the limits allow
    const std::string text = flash::MetaInfoText(value, script->leftOut);
    std::size_t lines = text.empty() ? 0 : 1;
    std::size_t lastLine = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lines;
            lastLine = i + 1;
        }
    }
    const bool counted = text.compare(lastLine, 1, "(") == 0 &&
                         text.find(" left out)", lastLine) != std::string::npos;
    // The lines within bounds, then at most the one line of what was left out.
    if (lines > flash::kMaxMetaInfoLines + 1 ||
        (lines == flash::kMaxMetaInfoLines + 1 && !counted) ||
        (counted ? lastLine : text.size()) > flash::kMaxMetaInfoBytes + 1)
        __builtin_trap();
    if (script->leftOut > 0 && !counted)
        __builtin_trap(); // entries left out without a word
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Check(input);

    if (size < 6)
        return 0;
    const std::size_t repeats =
        (std::size_t(data[0]) << 16) | (std::size_t(data[1]) << 8) | data[2];
    const std::size_t headLength = (std::size_t(data[3]) << 8) | data[4];
    std::size_t pos = 5;
    if (headLength > size - pos)
        return 0;
    const std::string_view head = input.substr(pos, headLength);
    pos += headLength;
    if (pos >= size)
        return 0;
    const std::size_t unitLength = data[pos++];
    if (unitLength == 0 || unitLength > size - pos)
        return 0;
    const std::string_view unit = input.substr(pos, unitLength);
    const std::string_view tail = input.substr(pos + unitLength);
    std::string body(head);
    for (std::size_t i = 0; i < repeats && body.size() < kMaxScriptTagBody; ++i)
        body += unit;
    body += tail;
    if (body.size() > kMaxScriptTagBody)
        body.resize(kMaxScriptTagBody);
    Check(body);
    return 0;
}
