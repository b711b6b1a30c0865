// Builds AMF0 bytes by hand, so the reader is tested against an encoding that
// does not share its code.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace amf0bytes {

inline std::string Be(std::uint64_t v, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

inline std::string Key(const std::string& s)
{
    return Be(s.size(), 2) + s;
}

inline std::string Num(double d)
{
    return std::string(1, '\x00') + Be(std::bit_cast<std::uint64_t>(d), 8);
}

inline std::string Bool(bool b)
{
    return std::string("\x01", 1) + (b ? '\x01' : '\x00');
}

inline std::string Str(const std::string& s)
{
    return "\x02" + Key(s);
}

inline std::string LongStr(const std::string& s)
{
    return "\x0C" + Be(s.size(), 4) + s;
}

inline std::string Null()
{
    return "\x05";
}

inline std::string Undef()
{
    return "\x06";
}

inline std::string Date(double ms)
{
    return "\x0B" + Be(std::bit_cast<std::uint64_t>(ms), 8) + Be(0, 2);
}

using Props = std::vector<std::pair<std::string, std::string>>;

inline std::string End()
{
    return std::string("\x00\x00\x09", 3);
}

inline std::string PropBytes(const Props& props)
{
    std::string out;
    for (const auto& [k, v] : props)
        out += Key(k) + v;
    return out;
}

inline std::string Obj(const Props& props)
{
    return "\x03" + PropBytes(props) + End();
}

inline std::string Ecma(std::uint32_t count, const Props& props)
{
    return "\x08" + Be(count, 4) + PropBytes(props) + End();
}

inline std::string Strict(const std::vector<std::string>& items)
{
    std::string out = "\x0A" + Be(items.size(), 4);
    for (const auto& i : items)
        out += i;
    return out;
}

} // namespace amf0bytes
