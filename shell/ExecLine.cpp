#include "ExecLine.h"

#include <algorithm>
#include <cstdint>

namespace shell {

namespace {

// Well-formed UTF-8, without overlong forms or surrogates.
bool IsUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<uint8_t>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1;
            code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<uint8_t>(text[i + k]);
            if ((d & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (d & 0x3f);
        }
        static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += extra + 1;
    }
    return true;
}

bool IsReservedUnquoted(char c)
{
    static constexpr std::string_view kReserved = "\t\n\"'\\><~|&;$*?#()`";
    return kReserved.find(c) != std::string_view::npos;
}

bool IsFieldCode(std::string_view arg)
{
    static constexpr std::string_view kCodes = "fFuUdDnNickvm";
    return arg.size() == 2 && arg[0] == '%' && kCodes.find(arg[1]) != std::string_view::npos;
}

// Undoes the escapes of a string value; other backslashes are left for the
// quoting rules.
std::string UnescapeString(std::string_view value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[i + 1]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += value[i + 1];
            break;
        }
        ++i;
    }
    return out;
}

} // namespace

std::optional<std::string> QuoteExecArgument(std::string_view argument)
{
    if (!IsUtf8(argument))
        return std::nullopt;
    std::string out = "\"";
    for (char c : argument) {
        const auto u = static_cast<uint8_t>(c);
        if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            return std::nullopt;
        } else if (c == '\\') {
            // Escaped once by the quoting rule, and both backslashes again
            // by the string value rule.
            out += "\\\\\\\\";
        } else if (c == '"' || c == '`' || c == '$') {
            out += "\\\\";
            out += c;
        } else if (c == '%') {
            out += "%%";
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::optional<std::string> BuildExecValue(std::string_view program, std::string_view fieldCode)
{
    if (program.empty() || program.find('=') != std::string_view::npos)
        return std::nullopt;
    auto quoted = QuoteExecArgument(program);
    if (!quoted)
        return std::nullopt;
    return *quoted + " " + std::string(fieldCode);
}

std::optional<std::vector<std::string>> ParseExecValue(std::string_view value)
{
    const std::string text = UnescapeString(value);
    std::vector<std::string> args;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::string arg;
        if (text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    if (i == text.size())
                        return std::nullopt;
                    const char e = text[i++];
                    if (e != '"' && e != '`' && e != '$' && e != '\\')
                        return std::nullopt;
                    arg += e;
                } else if (c == '%') {
                    // Field codes are not allowed inside quotes; only "%%" is.
                    if (i == text.size() || text[i] != '%')
                        return std::nullopt;
                    arg += '%';
                    ++i;
                } else if (c == '`' || c == '$') {
                    return std::nullopt;
                } else {
                    arg += c;
                }
            }
            if (!closed || (i < text.size() && text[i] != ' '))
                return std::nullopt;
            args.push_back(std::move(arg));
            continue;
        }
        const size_t end = std::min(text.find(' ', i), text.size());
        const std::string_view word(text.data() + i, end - i);
        i = end;
        if (IsFieldCode(word)) {
            args.emplace_back(word);
            continue;
        }
        for (size_t k = 0; k < word.size(); ++k) {
            if (IsReservedUnquoted(word[k]))
                return std::nullopt;
            if (word[k] == '%') {
                if (k + 1 == word.size() || word[k + 1] != '%')
                    return std::nullopt;
                ++k;
            }
            arg += word[k];
        }
        args.push_back(std::move(arg));
    }
    if (args.empty())
        return std::nullopt;
    return args;
}

} // namespace shell
