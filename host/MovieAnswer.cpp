#include "host/MovieAnswer.h"

#include "platform/flash/protocol/ExternalInterfaceXml.h"

#include <climits>
#include <optional>

int ReadLeadingInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\v' || text[i] == '\f' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Accumulated as a negative number, whose range holds INT_MIN.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 - (text[i] - '0');
        if (value < INT_MIN)
            return negative ? INT_MIN : INT_MAX;
    }
    if (negative)
        return static_cast<int>(value);
    return value < -INT_MAX ? INT_MAX : static_cast<int>(-value);
}

int ReadNumberAnswer(std::string_view answer)
{
    const std::size_t gt = answer.find('>');
    return ReadLeadingInt(gt == std::string_view::npos ? answer : answer.substr(gt + 1));
}

int ReadValueAnswer(std::string_view answer)
{
    const std::size_t gt = answer.find('>');
    const std::size_t start = gt == std::string_view::npos ? 0 : gt + 1;
    const std::size_t lt = answer.rfind('<');
    if (lt == std::string_view::npos || lt < start)
        return 0;
    return ReadLeadingInt(answer.substr(start, lt - start));
}

std::pair<int, int> SplitSizeArgument(std::string_view text)
{
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return {0, ReadLeadingInt(text)};
    return {ReadLeadingInt(text.substr(0, x)), ReadLeadingInt(text.substr(x + 1))};
}

std::string ReadTextAnswer(std::string_view answer)
{
    const std::optional<flash::Value> value = flash::ParseValue(answer);
    return value && value->type == flash::Value::Type::String ? value->string : std::string();
}
