#include "ExternalInterfaceXml.h"

#include "XmlEscape.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

namespace flash {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':';
}

void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one reference, the text between "&" and ";".
bool DecodeReference(std::string_view ref, std::string& out)
{
    if (ref == "amp")
        out += '&';
    else if (ref == "lt")
        out += '<';
    else if (ref == "gt")
        out += '>';
    else if (ref == "quot")
        out += '"';
    else if (ref == "apos")
        out += '\'';
    else if (ref.size() >= 2 && ref[0] == '#') {
        int base = 10;
        ref.remove_prefix(1);
        if (ref[0] == 'x') {
            base = 16;
            ref.remove_prefix(1);
        }
        std::uint32_t cp = 0;
        auto [end, ec] = std::from_chars(ref.data(), ref.data() + ref.size(), cp, base);
        if (ref.empty() || ec != std::errc() || end != ref.data() + ref.size())
            return false;
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        AppendUtf8(out, cp);
    } else {
        return false;
    }
    return true;
}

// Character data: references decoded, "<" not allowed.
std::optional<std::string> DecodeText(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '<')
            return std::nullopt;
        if (c != '&') {
            out += c;
            continue;
        }
        const std::size_t semi = raw.find(';', i + 1);
        // The longest reference is "&#x10FFFF;" (with leading zeros allowed, stay generous).
        if (semi == std::string_view::npos || semi - i > 16)
            return std::nullopt;
        if (!DecodeReference(raw.substr(i + 1, semi - i - 1), out))
            return std::nullopt;
        i = semi;
    }
    return out;
}

std::optional<double> ParseNumberText(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    // from_chars would also take "inf" and "nan" spelled other ways.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
            return std::nullopt;
    double n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

struct Tag
{
    std::string_view name;
    std::vector<std::pair<std::string_view, std::string>> attributes;
    bool empty = false; // "<name/>"
};

class Reader
{
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
    }

    bool AtEnd() const { return m_pos >= m_text.size(); }

    bool LooksAt(std::string_view s) const { return m_text.substr(m_pos).starts_with(s); }

    std::string_view ReadName()
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && IsNameChar(m_text[m_pos]))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }

    std::optional<Tag> ReadStartTag()
    {
        if (!LooksAt("<"))
            return std::nullopt;
        ++m_pos;
        Tag tag;
        tag.name = ReadName();
        if (tag.name.empty())
            return std::nullopt;
        for (;;) {
            const std::size_t before = m_pos;
            SkipBlanks();
            if (LooksAt("/>")) {
                m_pos += 2;
                tag.empty = true;
                return tag;
            }
            if (LooksAt(">")) {
                ++m_pos;
                return tag;
            }
            if (m_pos == before) // attributes are separated by blanks
                return std::nullopt;
            const std::string_view name = ReadName();
            if (name.empty())
                return std::nullopt;
            for (const auto& a : tag.attributes)
                if (a.first == name)
                    return std::nullopt;
            SkipBlanks();
            if (!LooksAt("="))
                return std::nullopt;
            ++m_pos;
            SkipBlanks();
            if (AtEnd() || (m_text[m_pos] != '"' && m_text[m_pos] != '\''))
                return std::nullopt;
            const char quote = m_text[m_pos++];
            const std::size_t close = m_text.find(quote, m_pos);
            if (close == std::string_view::npos)
                return std::nullopt;
            auto value = DecodeText(m_text.substr(m_pos, close - m_pos));
            if (!value)
                return std::nullopt;
            m_pos = close + 1;
            tag.attributes.emplace_back(name, std::move(*value));
        }
    }

    bool ReadEndTag(std::string_view name)
    {
        if (!LooksAt("</"))
            return false;
        m_pos += 2;
        if (ReadName() != name)
            return false;
        SkipBlanks();
        if (!LooksAt(">"))
            return false;
        ++m_pos;
        return true;
    }

    // Character data up to the next "<", decoded.
    std::optional<std::string> ReadText()
    {
        const std::size_t start = m_pos;
        const std::size_t end = m_text.find('<', m_pos);
        if (end == std::string_view::npos)
            return std::nullopt;
        m_pos = end;
        return DecodeText(m_text.substr(start, end - start));
    }

    std::optional<Value> ReadValue(int depth)
    {
        if (depth > kMaxValueDepth)
            return std::nullopt;
        auto tag = ReadStartTag();
        if (!tag || !tag->attributes.empty())
            return std::nullopt;
        const std::string_view name = tag->name;
        if (name == "true" || name == "false" || name == "null" || name == "undefined") {
            if (!tag->empty && !ReadEndTag(name))
                return std::nullopt;
            if (name == "null")
                return Value::Null();
            if (name == "undefined")
                return Value::Undefined();
            return Value::Boolean(name == "true");
        }
        if (name == "string") {
            if (tag->empty)
                return Value::String({});
            auto text = ReadText();
            if (!text || !ReadEndTag(name))
                return std::nullopt;
            return Value::String(std::move(*text));
        }
        if (name == "number") {
            if (tag->empty)
                return std::nullopt;
            auto text = ReadText();
            if (!text || !ReadEndTag(name))
                return std::nullopt;
            auto n = ParseNumberText(*text);
            if (!n)
                return std::nullopt;
            return Value::Number(*n);
        }
        if (name == "array" || name == "object") {
            Value v = name == "array" ? Value::Array({}) : Value::Object({});
            if (tag->empty)
                return v;
            if (!ReadProperties(v.members, depth) || !ReadEndTag(name))
                return std::nullopt;
            return v;
        }
        return std::nullopt;
    }

    // <property id="k">value</property>... up to the container's end tag.
    bool ReadProperties(std::vector<std::pair<std::string, Value>>& members, int depth)
    {
        for (;;) {
            SkipBlanks();
            if (LooksAt("</"))
                return true;
            auto tag = ReadStartTag();
            if (!tag || tag->empty || tag->name != "property" || tag->attributes.size() != 1 ||
                tag->attributes[0].first != "id")
                return false;
            SkipBlanks();
            auto value = ReadValue(depth + 1);
            if (!value)
                return false;
            SkipBlanks();
            if (!ReadEndTag("property"))
                return false;
            members.emplace_back(std::move(tag->attributes[0].second), std::move(*value));
        }
    }

    std::optional<Invoke> ReadInvoke()
    {
        SkipBlanks();
        auto tag = ReadStartTag();
        if (!tag || tag->name != "invoke")
            return std::nullopt;
        Invoke invoke;
        bool haveName = false;
        for (auto& [attr, value] : tag->attributes) {
            if (attr == "name") {
                invoke.name = std::move(value);
                haveName = true;
            } else if (attr != "returntype") {
                return std::nullopt;
            }
        }
        if (!haveName)
            return std::nullopt;
        if (!tag->empty) {
            SkipBlanks();
            if (!LooksAt("</")) {
                auto args = ReadStartTag();
                if (!args || args->name != "arguments" || !args->attributes.empty())
                    return std::nullopt;
                if (!args->empty) {
                    for (;;) {
                        SkipBlanks();
                        if (LooksAt("</"))
                            break;
                        auto value = ReadValue(0);
                        if (!value)
                            return std::nullopt;
                        invoke.arguments.push_back(std::move(*value));
                    }
                    if (!ReadEndTag("arguments"))
                        return std::nullopt;
                }
                SkipBlanks();
            }
            if (!ReadEndTag("invoke"))
                return std::nullopt;
        }
        SkipBlanks();
        if (!AtEnd())
            return std::nullopt;
        return invoke;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

void AppendValue(std::string& out, const Value& value)
{
    switch (value.type) {
    case Value::Type::Undefined:
        out += "<undefined/>";
        break;
    case Value::Type::Null:
        out += "<null/>";
        break;
    case Value::Type::Boolean:
        out += value.boolean ? "<true/>" : "<false/>";
        break;
    case Value::Type::Number:
        out += "<number>";
        out += NumberToText(value.number);
        out += "</number>";
        break;
    case Value::Type::String:
        out += "<string>";
        AppendXmlEscaped(out, value.string, XmlPlace::Text);
        out += "</string>";
        break;
    case Value::Type::Array:
    case Value::Type::Object: {
        const char* name = value.type == Value::Type::Array ? "array" : "object";
        out += '<';
        out += name;
        out += '>';
        for (const auto& [id, member] : value.members) {
            out += "<property id=\"";
            AppendXmlEscaped(out, id, XmlPlace::Attribute);
            out += "\">";
            AppendValue(out, member);
            out += "</property>";
        }
        out += "</";
        out += name;
        out += '>';
        break;
    }
    }
}

} // namespace

std::optional<Invoke> ParseInvoke(std::string_view xml)
{
    return Reader(xml).ReadInvoke();
}

std::optional<Value> ParseValue(std::string_view xml)
{
    Reader reader(xml);
    reader.SkipBlanks();
    auto value = reader.ReadValue(0);
    reader.SkipBlanks();
    if (!value || !reader.AtEnd())
        return std::nullopt;
    return value;
}

std::string SerializeValue(const Value& value)
{
    std::string out;
    AppendValue(out, value);
    return out;
}

std::string SerializeInvoke(const Invoke& invoke)
{
    std::string out = "<invoke name=\"";
    AppendXmlEscaped(out, invoke.name, XmlPlace::Attribute);
    out += "\" returntype=\"xml\"><arguments>";
    for (const auto& argument : invoke.arguments)
        AppendValue(out, argument);
    out += "</arguments></invoke>";
    return out;
}

} // namespace flash
