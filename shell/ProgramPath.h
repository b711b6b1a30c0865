// The file of the running program, as the kernel knows it.
#pragma once

#include <string>

namespace shell {

// /proc/self/exe resolved; empty when it can't be read or the file is gone.
std::string RunningProgramPath();

} // namespace shell
