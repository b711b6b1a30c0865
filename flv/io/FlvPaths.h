// Path operations of the "Extract MP3..." command, on this platform's
// syntax: '/' separates components, paths are raw bytes.
#pragma once

#include <string>

namespace flv {

// The path with the extension of its last component replaced by ext; a name
// without a dot (or whose only dot is its first byte) gets "." + ext added.
std::string ReplaceExtension(const std::string& path, const std::string& ext);

// The folder part of path: the text before its last '/', "/" when that is
// the leading one, the path unchanged when it has none.
std::string DirectoryOf(const std::string& path);

// 1 when path can name a folder: at least 2 bytes, absolute, no control byte
// (below 0x20) after the first, no two '/' in a row; 0 otherwise.
int IsValidDirectoryPath(const std::string& path);

// Creates every missing folder along a valid path; 1 when the whole path is
// a folder afterwards, 0 at the first failure.
int CreateDirectoryPath(const std::string& path);

} // namespace flv
