// Paths are raw bytes everywhere in the program (std::string); Qt wants
// QString. These two cross that boundary the way the file system names
// files, so a name in no valid encoding still comes back byte for byte.
#pragma once

#include <QString>

#include <string>

QString PathText(const std::string& path);
std::string PathBytes(const QString& path);
