// uzeraz-flv check [-r] [-j N] [--json | --jsonl] FILE|FOLDER...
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

} // namespace

std::string FormatCheckLines(const flv::CheckReport& r)
{
    const std::string prefix = NameText(r.facts.record.path) + ": ";
    if (!r.readable())
        return prefix + "unreadable: " + Failure(r) + "\n";
    std::string out;
    for (const flv::Finding& f : r.findings)
        out += prefix + std::to_string(f.offset) + ": " + flv::FindingName(f.kind) + ": " +
               f.detail + "\n";
    for (std::size_t k = 0; k < flv::kFindingKinds; ++k)
        if (r.counts[k] > flv::FindingList::kKept)
            out += prefix + std::to_string(r.counts[k] - flv::FindingList::kKept) + " more " +
                   flv::FindingName(static_cast<flv::FindingKind>(k)) + " findings not shown\n";
    const std::string tags = std::to_string(r.tags) + (r.tags == 1 ? " tag" : " tags");
    if (r.sound())
        out += prefix + "sound, " + tags + "\n";
    else
        out += prefix + "damaged, " + std::to_string(r.totalFindings) +
               (r.totalFindings == 1 ? " finding (" : " findings (") + Counts(r) + "), " + tags +
               "\n";
    return out;
}

std::string FormatCheckJson(const flv::CheckReport& r)
{
    std::string out = "{\"path\": " + JsonString(r.facts.record.path);
    if (!r.readable())
        return out + ", \"status\": \"unreadable\", \"error\": " + JsonString(Failure(r)) + "}";
    out += std::string(", \"status\": ") + (r.sound() ? "\"sound\"" : "\"damaged\"") +
           ", \"tags\": " + std::to_string(r.tags) +
           ", \"total\": " + std::to_string(r.totalFindings) + ", \"counts\": {";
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
    for (std::size_t i = 0; i < r.findings.size(); ++i) {
        const flv::Finding& f = r.findings[i];
        out += (i ? ", " : "") + std::string("{\"offset\": ") + std::to_string(f.offset) +
               ", \"kind\": " + JsonString(flv::FindingName(f.kind)) +
               ", \"detail\": " + JsonString(f.detail) + "}";
    }
    return out + "]}";
}

int CheckExitStatus(const flv::CheckReport& r)
{
    if (!r.readable())
        return kExitUnreadable;
    return r.sound() ? kExitOk : kExitFailed;
}

int RunCheckCommand(const CommandArgs& args)
{
    // The worst file decides: unreadable over damaged over sound.
    ArchiveOptions options;
    // One summary line a file already tells the files apart.
    options.textSeparator = "";
    if (!ArchiveOptionsFrom(args, options))
        return kExitUsage;
    // Only the shape the run prints is made.
    const bool json = options.shape != OutputShape::Text;
    return RunArchive(args.operands, options, [json](const std::string& path) {
        const flv::CheckReport report = flv::CheckFile(path, false);
        FileOutcome out;
        out.status = CheckExitStatus(report);
        out.bytes = static_cast<std::uint64_t>(report.facts.record.fileSize);
        if (json)
            out.json = FormatCheckJson(report);
        if (out.status == kExitUnreadable)
            out.error = Failure(report);
        else if (!json)
            out.text = FormatCheckLines(report);
        return out;
    });
}
