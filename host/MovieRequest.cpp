#include "host/MovieRequest.h"

#include "host/ResString.h"

std::string EscapeXmlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

std::string BuildTextRequest(unsigned id, std::string_view text)
{
    return FormatString(LoadResString(id).c_str(), EscapeXmlText(text).c_str());
}

std::string BuildNumberRequest(unsigned id, int n)
{
    return FormatString(LoadResString(id).c_str(), n);
}

std::string BuildNumbersRequest(unsigned id, int a, int b)
{
    return FormatString(LoadResString(id).c_str(), a, b);
}

std::string BuildRequest(unsigned id)
{
    return LoadResString(id);
}
