// The companion's commands that make pictures of a file: the thumbnail and
// the contact sheet.
#pragma once

#include "uzeraz-flv/CommandLine.h"

#include <string>

int RunThumbnail(const CommandArgs& args);
int RunSheet(const CommandArgs& args);

// A time as the player writes it or as seconds: "83.5", "1:23.5",
// "0:01:23.5"; false when it is none of these.
bool ParseTimeMs(const std::string& text, long long& ms);
