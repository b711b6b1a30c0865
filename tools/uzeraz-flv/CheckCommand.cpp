// uzeraz-flv check [-r] [-j N] [--json | --jsonl] [--level note|warning|error] FILE|FOLDER...
#include "ArchiveRun.h"
#include "Commands.h"
#include "JsonText.h"

#include "flv/check/CheckReport.h"
#include "flv/jobs/FlvJob.h"

#include <cstdio>

namespace {

// Why a file could not be checked, in the words every command uses.
std::string Failure(const flv::CheckReport& r)
{
    if (!r.scan.accepted())
        return flv::ReasonText(r.scan);
    return flv::ReasonText(flv::JobFailure(flv::JobStatus::ReadFailed, {}, r.errorNumber));
}

std::string Counts(const flv::CheckReport& r)
{
    std::string text;
    for (std::size_t k = 0; k < flv::kFindingKinds; ++k)
        if (r.counts[k] > 0)
            text += (text.empty() ? "" : ", ") + std::to_string(r.counts[k]) + " " +
                    flv::FindingName(static_cast<flv::FindingKind>(k));
    return text;
}

// "2 errors, 1 note"
std::string LevelCounts(const flv::CheckReport& r)
{
    std::string text;
    for (std::size_t l = 0; l < flv::kFindingLevels; ++l) {
        const std::uint64_t n = r.levels[l];
        if (n == 0)
            continue;
        text += (text.empty() ? "" : ", ") + std::to_string(n) + " " +
                flv::LevelName(static_cast<flv::FindingLevel>(l)) + (n == 1 ? "" : "s");
    }
    return text;
}

bool Shown(const flv::Finding& f, flv::FindingLevel least)
{
    return static_cast<int>(f.level) <= static_cast<int>(least);
}

// The level --level names; false for a word that is none.
bool LevelNamed(const std::string& word, flv::FindingLevel& level)
{
    for (std::size_t l = 0; l < flv::kFindingLevels; ++l)
        if (word == flv::LevelName(static_cast<flv::FindingLevel>(l))) {
            level = static_cast<flv::FindingLevel>(l);
            return true;
        }
    return false;
}

std::string UnreadableJson(const std::string& path, const std::string& error)
{
    return "{\"path\": " + JsonString(path) +
           ", \"status\": \"unreadable\", \"error\": " + JsonString(error) + "}";
}

} // namespace

std::string FormatCheckLines(const flv::CheckReport& r, flv::FindingLevel least)
{
    const std::string prefix = NameText(r.facts.record.path) + ": ";
    if (!r.readable())
        return prefix + "unreadable: " + Failure(r) + "\n";
    std::string out;
    for (const flv::Finding& f : r.findings)
        if (Shown(f, least))
            out += prefix + std::to_string(f.offset) + ": " + flv::LevelName(f.level) + ": " +
                   flv::FindingName(f.kind) + ": " + f.detail + "\n";
    for (std::size_t k = 0; k < flv::kFindingKinds; ++k)
        if (r.counts[k] > flv::FindingList::kKept)
            out += prefix + std::to_string(r.counts[k] - flv::FindingList::kKept) + " more " +
                   flv::FindingName(static_cast<flv::FindingKind>(k)) + " findings not shown\n";
    const std::string tags = std::to_string(r.tags) + (r.tags == 1 ? " tag" : " tags");
    if (r.sound())
        out += prefix + "sound, " + tags + "\n";
    else
        out += prefix + (r.damaged() ? "damaged, " : "sound, with ") + LevelCounts(r) + " (" +
               Counts(r) + "), " + tags + "\n";
    return out;
}

std::string FormatCheckJson(const flv::CheckReport& r, flv::FindingLevel least)
{
    if (!r.readable())
        return UnreadableJson(r.facts.record.path, Failure(r));
    std::string out = "{\"path\": " + JsonString(r.facts.record.path);
    out += std::string(", \"status\": ") + (r.damaged() ? "\"damaged\"" : "\"sound\"") +
           ", \"tags\": " + std::to_string(r.tags) +
           ", \"total\": " + std::to_string(r.totalFindings) + ", \"levels\": {";
    for (std::size_t l = 0; l < flv::kFindingLevels; ++l)
        out += (l ? ", " : "") + JsonString(flv::LevelName(static_cast<flv::FindingLevel>(l))) +
               ": " + std::to_string(r.levels[l]);
    out += "}, \"counts\": {";
    bool first = true;
    for (std::size_t k = 0; k < flv::kFindingKinds; ++k) {
        if (r.counts[k] == 0)
            continue;
        out += (first ? "" : ", ") +
               JsonString(flv::FindingName(static_cast<flv::FindingKind>(k))) + ": " +
               std::to_string(r.counts[k]);
        first = false;
    }
    out += "}, \"findings\": [";
    first = true;
    for (const flv::Finding& f : r.findings) {
        if (!Shown(f, least))
            continue;
        out += (first ? "" : ", ") + std::string("{\"offset\": ") + std::to_string(f.offset) +
               ", \"level\": " + JsonString(flv::LevelName(f.level)) +
               ", \"kind\": " + JsonString(flv::FindingName(f.kind)) +
               ", \"detail\": " + JsonString(f.detail) + "}";
        first = false;
    }
    return out + "]}";
}

int CheckExitStatus(const flv::CheckReport& r)
{
    if (!r.readable())
        return kExitUnreadable;
    // Warnings and notes leave a file that plays: only damage fails.
    return r.damaged() ? kExitFailed : kExitOk;
}

int RunCheckCommand(const CommandArgs& args)
{
    // The worst file decides: unreadable over damaged over sound.
    ArchiveOptions options;
    // One summary line a file already tells the files apart.
    options.textSeparator = "";
    if (!ArchiveOptionsFrom(args, options))
        return kExitUsage;
    flv::FindingLevel least = flv::FindingLevel::Note;
    if (const std::string* level = args.Value("--level"); level && !LevelNamed(*level, least))
        return UsageError("--level is note, warning or error, not '" + *level + "'");
    // Only the shape the run prints is made.
    const bool json = options.shape != OutputShape::Text;
    // A folder or link the walk could not read is a file that was not checked.
    options.unreadable = [json](const std::string& path, const std::string& error) {
        FileOutcome out;
        out.status = kExitUnreadable;
        out.error = error;
        if (json)
            out.json = UnreadableJson(path, error);
        return out;
    };
    return RunArchive(args.operands, options, [json, least](const std::string& path) {
        const flv::CheckReport report = flv::CheckFile(path, false);
        FileOutcome out;
        out.status = CheckExitStatus(report);
        out.bytes = static_cast<std::uint64_t>(report.facts.record.fileSize);
        if (json)
            out.json = FormatCheckJson(report, least);
        if (out.status == kExitUnreadable)
            out.error = Failure(report);
        else if (!json)
            out.text = FormatCheckLines(report, least);
        return out;
    });
}
