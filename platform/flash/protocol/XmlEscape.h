// The one XML escaper: what the protocol, the requests to the movies and
// the MIME package write into XML. Plain C++, for every layer above.
#pragma once

#include <string>
#include <string_view>

namespace flash {

enum class XmlPlace
{
    // Character data as the requests' templates take it: only what XML
    // itself requires there, "&" and "<"; every other byte unchanged.
    CharacterData,
    // Text in the ExternalInterface encoding, which also writes ">".
    Text,
    // A quoted attribute value: a bare quote would end it.
    Attribute,
};

void AppendXmlEscaped(std::string& out, std::string_view text, XmlPlace place);
std::string EscapeXml(std::string_view text, XmlPlace place);

} // namespace flash
