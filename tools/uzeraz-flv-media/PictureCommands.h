// The companion's commands that make pictures of a file: the thumbnail, the
// contact sheet and the plot as PNG.
#pragma once

#include "uzeraz-flv/CommandLine.h"

#include <string>

int RunThumbnail(const CommandArgs& args);
int RunSheet(const CommandArgs& args);
int RunPlotPicture(const CommandArgs& args);

// A time as the player writes it or as seconds: "83.5", "1:23.5",
// "0:01:23.5"; false when it is none of these.
bool ParseTimeMs(const std::string& text, long long& ms);
