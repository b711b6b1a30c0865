#include "XmlEscape.h"

namespace flash {

void AppendXmlEscaped(std::string& out, std::string_view text, XmlPlace place)
{
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>' && place != XmlPlace::CharacterData)
            out += "&gt;";
        else if (c == '"' && place == XmlPlace::Attribute)
            out += "&quot;";
        else
            out += c;
    }
}

std::string EscapeXml(std::string_view text, XmlPlace place)
{
    std::string out;
    out.reserve(text.size());
    AppendXmlEscaped(out, text, place);
    return out;
}

} // namespace flash
