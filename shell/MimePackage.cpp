#include "MimePackage.h"

#include "platform/flash/protocol/XmlEscape.h"

namespace shell {

namespace {

// Every value, attribute or not, is escaped as an attribute's: one rule
// for the whole package.
std::string Xml(const std::string& text)
{
    return flash::EscapeXml(text, flash::XmlPlace::Attribute);
}

} // namespace

std::string MimePackage::ToXml() const
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    xml += "  <mime-type type=\"" + Xml(mimeType) + "\">\n";
    xml += "    <comment>" + Xml(comment) + "</comment>\n";
    xml += "    <glob pattern=\"" + Xml(glob) + "\"/>\n";
    xml += "    <magic priority=\"50\">\n";
    xml += "      <match type=\"string\" offset=\"0\" value=\"" + Xml(magic) + "\"/>\n";
    xml += "    </magic>\n";
    xml += "  </mime-type>\n";
    xml += "</mime-info>\n";
    return xml;
}

} // namespace shell
