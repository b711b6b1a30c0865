// The companion's commands that make pictures of a file: the thumbnail and
// the contact sheet.
#pragma once

#include <string>
#include <vector>

int RunThumbnail(const std::vector<std::string>& args);
int RunSheet(const std::vector<std::string>& args);

// A time as the player writes it or as seconds: "83.5", "1:23.5",
// "0:01:23.5"; false when it is none of these.
bool ParseTimeMs(const std::string& text, long long& ms);
