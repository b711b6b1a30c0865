// uzeraz-flv check [--json] FILE...
#include "Commands.h"
#include "JsonText.h"

#include "flv/FlvCheck.h"

#include <cstdio>
#include <cstring>

namespace {

std::string Failure(const flv::CheckReport& r)
{
    if (!r.scan.accepted())
        return ScanFailureText(r.scan);
    return std::string("read failed: ") + std::strerror(r.errorNumber);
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

void Print(const std::string& s)
{
    std::fwrite(s.data(), 1, s.size(), stdout);
}

} // namespace

std::string FormatCheckLines(const flv::CheckReport& r)
{
    const std::string prefix = r.path + ": ";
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
    std::string out = "{\"path\": " + JsonString(r.path);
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

int RunCheckCommand(const std::vector<std::string>& args)
{
    bool json = false;
    std::vector<std::string> files;
    bool optionsDone = false;
    for (const std::string& a : args) {
        if (!optionsDone && a == "--json")
            json = true;
        else if (!optionsDone && a == "--")
            optionsDone = true;
        else if (!optionsDone && a.size() > 1 && a[0] == '-') {
            PrintError("unknown option " + a + " (try --help)");
            return kExitUsage;
        } else
            files.push_back(a);
    }
    if (files.empty()) {
        PrintError("check needs at least one FILE (try --help)");
        return kExitUsage;
    }
    // The worst file decides: unreadable over damaged over sound.
    int status = kExitOk;
    if (json)
        Print("[");
    for (std::size_t i = 0; i < files.size(); ++i) {
        const flv::CheckReport report = flv::CheckFile(files[i]);
        const int fileStatus = CheckExitStatus(report);
        if (fileStatus == kExitUnreadable)
            PrintError(files[i] + ": " + Failure(report));
        if (fileStatus == kExitUnreadable || (fileStatus == kExitFailed && status == kExitOk))
            status = fileStatus;
        if (json)
            Print((i ? ",\n  " : "\n  ") + FormatCheckJson(report));
        else if (fileStatus != kExitUnreadable)
            Print(FormatCheckLines(report));
    }
    if (json)
        Print("\n]\n");
    return status;
}
