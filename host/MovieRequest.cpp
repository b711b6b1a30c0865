#include "host/MovieRequest.h"

#include "host/ResString.h"
#include "platform/flash/protocol/XmlEscape.h"

std::string BuildTextRequest(unsigned id, std::string_view text)
{
    return FormatString(LoadResString(id).c_str(),
                        flash::EscapeXml(text, flash::XmlPlace::CharacterData).c_str());
}

std::string BuildNumberRequest(unsigned id, int n)
{
    return FormatString(LoadResString(id).c_str(), n);
}

std::string BuildNumbersRequest(unsigned id, int a, int b)
{
    return FormatString(LoadResString(id).c_str(), a, b);
}

std::string BuildNumberTextRequest(unsigned id, int n, std::string_view text)
{
    return FormatString(LoadResString(id).c_str(), n,
                        flash::EscapeXml(text, flash::XmlPlace::CharacterData).c_str());
}

std::string BuildRequest(unsigned id)
{
    return LoadResString(id);
}
