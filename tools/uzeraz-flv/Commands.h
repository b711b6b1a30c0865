// The subcommands of uzeraz-flv. Each takes its arguments as the one parser
// read them (CommandLine.h) and returns the process's exit status by the one
// table there.
#pragma once

#include "CommandLine.h"
#include "flv/check/FlvFindings.h"

#include <string>
#include <vector>

namespace flv {
struct CheckReport;
struct CutSpan;
struct FlvFacts;
struct ScanResult;
} // namespace flv

int RunInfoCommand(const CommandArgs& args);
int RunExtractCommand(const CommandArgs& args);
int RunExtractAudioCommand(const CommandArgs& args);
int RunRemuxCommand(const CommandArgs& args);
int RunCheckCommand(const CommandArgs& args);
int RunFixCommand(const CommandArgs& args);
int RunThumbnailCommand(const CommandArgs& args);
int RunSheetCommand(const CommandArgs& args);
int RunCutCommand(const CommandArgs& args);
int RunJoinCommand(const CommandArgs& args);
int RunPlotCommand(const CommandArgs& args);

// plot's picture size from its -w and -h; the usage error's status, or -1
// when they are good (the companion reads them the same way for .png).
int ReadPlotSize(const CommandArgs& args, int& width, int& height);

// What info prints for one file: name=value lines, one JSON object (without
// a line end), or the Information window's texts.
std::string FormatInfoLines(const flv::FlvFacts& facts);
std::string FormatInfoJson(const flv::FlvFacts& facts);
std::string FormatInfoTexts(const flv::FlvFacts& facts);

// What check prints for one file (a line per finding of `least` and the
// levels above it, and the summary line, or one JSON object), and the exit
// status that one file alone gives.
std::string FormatCheckLines(const flv::CheckReport& report,
                             flv::FindingLevel least = flv::FindingLevel::Note);
std::string FormatCheckJson(const flv::CheckReport& report,
                            flv::FindingLevel least = flv::FindingLevel::Note);
int CheckExitStatus(const flv::CheckReport& report);

// cut's --from and --to, for the tool and its companion; false (the usage
// error printed) when --from is missing or a time is bad.
bool CutSpanFrom(const CommandArgs& args, flv::CutSpan& span);

// "uzeraz-flv: <what>" on standard error.
void PrintError(const std::string& what);
