#include "MimePackage.h"

namespace shell {

namespace {

std::string EscapeXml(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace

std::string MimePackage::ToXml() const
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    xml += "  <mime-type type=\"" + EscapeXml(mimeType) + "\">\n";
    xml += "    <comment>" + EscapeXml(comment) + "</comment>\n";
    xml += "    <glob pattern=\"" + EscapeXml(glob) + "\"/>\n";
    xml += "    <magic priority=\"50\">\n";
    xml += "      <match type=\"string\" offset=\"0\" value=\"" + EscapeXml(magic) + "\"/>\n";
    xml += "    </magic>\n";
    xml += "  </mime-type>\n";
    xml += "</mime-info>\n";
    return xml;
}

} // namespace shell
