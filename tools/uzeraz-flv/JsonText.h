// JSON string literals from raw bytes. Valid UTF-8 passes unchanged; a byte
// that is not part of valid UTF-8 is written as the code point of the same
// value (\u00XX), so every path prints and none breaks the document.
#pragma once

#include <string>

std::string JsonString(const std::string& bytes);
