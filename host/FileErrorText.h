// The text of the file-error box: what went wrong, naming the file.
#pragma once

#include <QString>
#include <string>

namespace host {

// errorCode is an errno value; path names the file ("an unnamed file" when empty).
QString FileErrorText(int errorCode, const std::string& path);

} // namespace host
