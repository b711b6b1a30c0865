// A shared MIME database package that defines one type by a glob and by the
// bytes a file starts with.
#pragma once

#include <string>

namespace shell {

struct MimePackage
{
    std::string mimeType; // "video/x-flv"
    std::string comment;  // the type's description
    std::string glob;     // "*.flv"
    std::string magic;    // the text at offset 0, "FLV"

    // The package's XML, for $XDG_DATA_HOME/mime/packages.
    std::string ToXml() const;
};

} // namespace shell
