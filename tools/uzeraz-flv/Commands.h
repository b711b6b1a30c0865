// The subcommands of uzeraz-flv. Each returns the process's exit status:
// 0 success, 1 a file was rejected or a copy failed (check: damaged), 2 a
// usage error, 3 (check and fix) a file that cannot be read or is not FLV.
#pragma once

#include <string>
#include <vector>

namespace flv {
struct CheckReport;
struct FlvFacts;
struct ScanResult;
} // namespace flv

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitUnreadable = 3;

int RunInfoCommand(const std::vector<std::string>& args);
int RunExtractCommand(const std::vector<std::string>& args);
int RunExtractAudioCommand(const std::vector<std::string>& args);
int RunRemuxCommand(const std::vector<std::string>& args);
int RunCheckCommand(const std::vector<std::string>& args);
int RunFixCommand(const std::vector<std::string>& args);
int RunThumbnailCommand(const std::vector<std::string>& args);
int RunSheetCommand(const std::vector<std::string>& args);

// What info prints for one file: name=value lines, one JSON object (without
// a line end), or the Information window's texts.
std::string FormatInfoLines(const flv::FlvFacts& facts);
std::string FormatInfoJson(const flv::FlvFacts& facts);
std::string FormatInfoTexts(const flv::FlvFacts& facts);

// What check prints for one file (a line per finding and the summary line,
// or one JSON object), and the exit status that one file alone gives.
std::string FormatCheckLines(const flv::CheckReport& report);
std::string FormatCheckJson(const flv::CheckReport& report);
int CheckExitStatus(const flv::CheckReport& report);

// "uzeraz-flv: <what>" on standard error.
void PrintError(const std::string& what);
