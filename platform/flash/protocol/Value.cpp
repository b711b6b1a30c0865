#include "Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace flash {

Value Value::Null()
{
    Value v;
    v.type = Type::Null;
    return v;
}

Value Value::Boolean(bool b)
{
    Value v;
    v.type = Type::Boolean;
    v.boolean = b;
    return v;
}

Value Value::Number(double n)
{
    Value v;
    v.type = Type::Number;
    v.number = n;
    return v;
}

Value Value::String(std::string s)
{
    Value v;
    v.type = Type::String;
    v.string = std::move(s);
    return v;
}

Value Value::Array(std::vector<Value> items)
{
    Value v;
    v.type = Type::Array;
    v.members.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        v.members.emplace_back(std::to_string(i), std::move(items[i]));
    return v;
}

Value Value::Object(std::vector<std::pair<std::string, Value>> properties)
{
    Value v;
    v.type = Type::Object;
    v.members = std::move(properties);
    return v;
}

std::string NumberToText(double n)
{
    if (std::isnan(n))
        return "NaN";
    if (std::isinf(n))
        return n < 0 ? "-Infinity" : "Infinity";
    if (n == 0)
        return "0"; // -0 too, as a script engine prints it

    // The shortest round-trip digits come from to_chars in scientific form;
    // they are then laid out the way a script engine lays out a number:
    // plain decimals for exponents from -7 to 20, exponent form beyond.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::scientific);
    if (ec != std::errc())
        return "NaN";
    std::string_view text(buf, static_cast<std::size_t>(end - buf));

    std::string out;
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.')
            digits += c;
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    const int k = static_cast<int>(digits.size());
    const int point = exponent + 1; // digits before the decimal point

    if (k <= point && point <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(point - k), '0');
    } else if (0 < point && point <= 21) {
        out += digits.substr(0, static_cast<std::size_t>(point));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(point));
    } else if (-6 < point && point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += point - 1 < 0 ? '-' : '+';
        out += std::to_string(std::abs(point - 1));
    }
    return out;
}

} // namespace flash
