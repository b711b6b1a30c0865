// Runs the desktop's database tools (update-desktop-database,
// update-mime-database): straight from an argument vector, never through a
// shell, with their output discarded and a time limit.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The program's file found in $PATH (or the name itself when it holds a
// slash and is executable); empty when there is none.
std::string FindProgram(const std::string& name);

// Runs `program` with `arguments` and waits at most `timeoutMs`; a program
// that takes longer is killed. True when it ran and exited with status 0.
bool RunHelperProgram(const std::string& program, const std::vector<std::string>& arguments,
                      int timeoutMs = 10000);

} // namespace shell
