// The commands that need FFmpeg's libraries run in a companion program,
// uzeraz-flv-media, so this tool stays statically linked and starts in a
// fraction of a millisecond for the commands that need nothing else. The
// companion lives at <bin>/../<libdir>/uzeraz/, in the build tree as in an
// install, and is found from this program's own location.
#pragma once

#include <string>
#include <vector>

// The companion's path beside this program.
std::string MediaCompanionPath();

// Replaces this process with the companion running command with args;
// returns only when it cannot be started (the exit status then).
int RunMediaCompanion(const std::string& command, const std::vector<std::string>& args);
