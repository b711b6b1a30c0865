#include "CommandLine.h"

#include "Commands.h"

#include "flv/jobs/FlvJob.h"

#include <algorithm>
#include <cstdio>

namespace {

const OptionSyntax kCheckOptions[] = {
    {"-r", "--recursive", false}, {"-j", "--jobs", true},     {"--json", nullptr, false},
    {"--jsonl", nullptr, false},  {"--level", nullptr, true},
};
const OptionSyntax kInfoOptions[] = {
    {"-r", "--recursive", false}, {"-j", "--jobs", true},      {"--json", nullptr, false},
    {"--jsonl", nullptr, false},  {"--texts", nullptr, false},
};
const OptionSyntax kThumbnailOptions[] = {{"-s", nullptr, true}, {"-t", nullptr, true}};
const OptionSyntax kSheetOptions[] = {{"--grid", nullptr, true}, {"-w", nullptr, true}};
const OptionSyntax kRemuxOptions[] = {
    {"-r", "--recursive", false}, {"-j", "--jobs", true},      {"--to", nullptr, true},
    {"--json", nullptr, false},   {"--jsonl", nullptr, false}, {"--as-is", nullptr, false},
};
// The copies take the mended timeline's times unless told to keep the file's own.
const OptionSyntax kExtractAudioOptions[] = {{"--as-is", nullptr, false}};
const OptionSyntax kCutOptions[] = {
    {"--from", nullptr, true}, {"--to", nullptr, true}, {"--exact", nullptr, false}};
const OptionSyntax kPlotOptions[] = {{"-w", nullptr, true}, {"-h", nullptr, true}};

constexpr std::size_t kAny = ~std::size_t{0};

const CommandSyntax kSyntax[] = {
    {"info", kInfoOptions, 1, kAny, "at least one FILE or FOLDER"},
    {"extract-mp3", {}, 2, 2, "FILE and OUT"},
    {"check", kCheckOptions, 1, kAny, "at least one FILE or FOLDER"},
    {"fix", {}, 2, 2, "IN and OUT"},
    {"extract-audio", kExtractAudioOptions, 1, 2, "FILE and at most one OUT"},
    {"remux", kRemuxOptions, 2, 2, "FILE and OUT (-r: DIR and OUTDIR)"},
    {"thumbnail", kThumbnailOptions, 2, 2, "IN and OUT.png"},
    {"sheet", kSheetOptions, 2, 2, "IN and OUT.png"},
    {"cut", kCutOptions, 2, 2, "IN, OUT and --from"},
    {"join", {}, 3, kAny, "two parts or more and OUT"},
    {"plot", kPlotOptions, 2, 2, "IN and OUT.svg, OUT.png or OUT.csv"},
};

// The row's option that `arg` names, and where its value starts in it when
// it is joined ("-j4", "--jobs=4"); null for none.
const OptionSyntax* Match(const CommandSyntax& syntax, const std::string& arg,
                          std::size_t& joinedAt)
{
    for (const OptionSyntax& o : syntax.options) {
        for (const char* spelling : {o.name, o.alias}) {
            if (!spelling)
                continue;
            const std::string s = spelling;
            joinedAt = std::string::npos;
            if (arg == s)
                return &o;
            if (!o.takesValue || arg.rfind(s, 0) != 0)
                continue;
            const bool isLong = s.rfind("--", 0) == 0;
            if (isLong && arg.size() > s.size() && arg[s.size()] == '=') {
                joinedAt = s.size() + 1;
                return &o;
            }
            if (!isLong && arg.size() > s.size()) {
                joinedAt = s.size();
                return &o;
            }
        }
    }
    return nullptr;
}

} // namespace

const CommandSyntax* FindCommandSyntax(const std::string& command)
{
    const auto row = std::find_if(std::begin(kSyntax), std::end(kSyntax),
                                  [&](const CommandSyntax& s) { return command == s.name; });
    return row == std::end(kSyntax) ? nullptr : row;
}

bool CommandArgs::Has(const char* name) const
{
    return Value(name) != nullptr;
}

const std::string* CommandArgs::Value(const char* name) const
{
    const std::string* found = nullptr;
    for (const auto& [option, value] : options)
        if (option == name)
            found = &value;
    return found;
}

int UsageError(const std::string& what)
{
    PrintError(what + " (try --help)");
    return kExitUsage;
}

bool ParseCommandArgs(const std::string& command, const std::vector<std::string>& args,
                      CommandArgs& out)
{
    const CommandSyntax* syntax = FindCommandSyntax(command);
    if (!syntax) {
        UsageError("unknown command " + command);
        return false;
    }
    out.given = args;
    bool optionsDone = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsDone || a.size() < 2 || a[0] != '-') {
            out.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsDone = true;
            continue;
        }
        std::size_t joinedAt = std::string::npos;
        const OptionSyntax* option = Match(*syntax, a, joinedAt);
        if (!option) {
            UsageError("unknown option " + a);
            return false;
        }
        std::string value;
        if (option->takesValue) {
            if (joinedAt != std::string::npos) {
                value = a.substr(joinedAt);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                UsageError(command + ": " + a + " needs a value");
                return false;
            }
        }
        out.options.emplace_back(option->name, std::move(value));
    }
    if (out.operands.size() < syntax->fewestOperands ||
        out.operands.size() > syntax->mostOperands) {
        UsageError(command + " needs " + syntax->needs);
        return false;
    }
    return true;
}

int ExitStatusOf(const flv::JobResult& result)
{
    switch (result.status) {
    case flv::JobStatus::Ok:
        return kExitOk;
    case flv::JobStatus::CannotOpenInput:
    case flv::JobStatus::NotFlv:
    case flv::JobStatus::ReadFailed:
        return kExitUnreadable;
    default:
        return kExitFailed;
    }
}

std::string NameText(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (unsigned char c : path) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void PrintFileError(const std::string& path, const std::string& what)
{
    PrintError(NameText(path) + ": " + what);
}
