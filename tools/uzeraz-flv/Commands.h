// The subcommands of uzeraz-flv. Each returns the process's exit status:
// 0 success, 1 a file was rejected or a copy failed, 2 a usage error.
#pragma once

#include <string>
#include <vector>

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

int RunInfoCommand(const std::vector<std::string>& args);
int RunExtractCommand(const std::vector<std::string>& args);
int RunExtractAudioCommand(const std::vector<std::string>& args);
int RunRemuxCommand(const std::vector<std::string>& args);

// "uzeraz-flv: <what>" on standard error.
void PrintError(const std::string& what);
