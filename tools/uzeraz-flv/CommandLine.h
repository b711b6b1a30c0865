// The one command line of uzeraz-flv and its media companion: every
// command's options and operands in one table, read by one parser, and one
// exit-status table for all of them.
//
//   0  done
//   1  done with damage (check), or an output refused or failed
//   2  a usage error: an unknown command or option, a missing or bad argument
//   3  an input that cannot be read or is not FLV
//
// Options come before, after or between the operands; "--" ends them, and
// "-" alone is an operand (standard output where a command takes it).
#pragma once

#include <span>
#include <string>
#include <vector>

namespace flv {
struct JobResult;
}

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitUnreadable = 3;

struct OptionSyntax
{
    const char* name;  // "-j" or "--json"
    const char* alias; // the other spelling ("--jobs"), or null
    bool takesValue;   // "-j 4", "-j4", "--jobs 4", "--jobs=4"
};

struct CommandSyntax
{
    const char* name;
    std::span<const OptionSyntax> options;
    std::size_t fewestOperands;
    std::size_t mostOperands;
    const char* needs; // what the usage error says is missing: "FILE and OUT"
};

// The row of a command; null for a name that is none.
const CommandSyntax* FindCommandSyntax(const std::string& command);

struct CommandArgs
{
    std::vector<std::string> given; // as given, for the companion to read again
    std::vector<std::string> operands;
    // The options in the order given, by their name in the table.
    std::vector<std::pair<std::string, std::string>> options;

    bool Has(const char* name) const;
    // The value given last; null when the option was not given.
    const std::string* Value(const char* name) const;
};

// Reads a command's arguments by its row; false, the usage error printed
// ("unknown option --bogus (try --help)"), when they do not fit.
bool ParseCommandArgs(const std::string& command, const std::vector<std::string>& args,
                      CommandArgs& out);

// A usage error of a command's own (a bad option value): printed; kExitUsage.
int UsageError(const std::string& what);

// The exit status of a copy's result, by the table above.
int ExitStatusOf(const flv::JobResult& result);

// A file's name as plain-text output shows it: control bytes and the
// backslash escaped (\n, \t, \\, \x7f ...), so that a name cannot break a
// line or pass for another.
std::string NameText(const std::string& path);
// "uzeraz-flv: NAME: what" on standard error, the name as NameText shows it.
void PrintFileError(const std::string& path, const std::string& what);
