// uzeraz-flv remux -r DIR OUTDIR [-j N] [--to mp4|mkv] [--jsonl]: every FLV
// file of a tree copied to the same place under OUTDIR. A copy is written
// whole or not at all (the remux puts it in place once complete), so a
// copy that is there and newer than its source is complete and is left
// alone: a run that was stopped goes on where it stopped, and a second run
// touches nothing.
#include "RemuxTree.h"

#include "uzeraz-flv/ArchiveRun.h"
#include "uzeraz-flv/CommandLine.h"
#include "uzeraz-flv/Commands.h"
#include "uzeraz-flv/JsonText.h"

#include "flv/media/MediaJobs.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

std::string WithoutSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Makes every folder of path's parents that is missing.
bool MakeParents(const std::string& path, int& error)
{
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        const std::string dir = path.substr(0, at);
        if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
    }
    return true;
}

bool NewerThan(const struct stat& a, const struct stat& b)
{
    return a.st_mtim.tv_sec > b.st_mtim.tv_sec ||
           (a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec > b.st_mtim.tv_nsec);
}

struct Tally
{
    std::atomic<unsigned> done{0}, kept{0}, failed{0};
};

FileOutcome Line(const std::string& path, const std::string& out, const char* status,
                 const std::string& error, bool json)
{
    FileOutcome o;
    if (json) {
        o.json = "{\"path\": " + JsonString(path) + ", \"output\": " + JsonString(out) +
                 ", \"status\": \"" + status + "\"" +
                 (error.empty() ? "" : ", \"error\": " + JsonString(error)) + "}";
    } else {
        o.text = NameText(path) + ": " + status + (error.empty() ? "" : ": " + error) +
                 (out.empty() ? "" : " -> " + NameText(out)) + "\n";
    }
    return o;
}

FileOutcome ConvertOne(const std::string& path, const std::string& dir, const std::string& outDir,
                       const std::string& to, bool json, bool asIs, Tally& tally)
{
    // The same place under OUTDIR, the extension changed.
    std::string relative = path.size() > dir.size() ? path.substr(dir.size() + 1) : path;
    const std::size_t slash = relative.rfind('/');
    const std::size_t dot = relative.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot > 0)
        relative.resize(dot);
    std::string ext = to;
    if (ext.empty()) {
        std::vector<std::string> fitting;
        flv::JobResult r = flv::media::RemuxExtensions(path, fitting);
        if (!r.ok()) {
            ++tally.failed;
            FileOutcome o = Line(path, "", "failed", flv::ReasonText(r), json);
            o.status = kExitFailed;
            return o;
        }
        ext = fitting.front();
    }
    const std::string out = outDir + "/" + relative + "." + ext;
    struct stat in
    {
    }, existing{};
    FileOutcome o;
    if (::stat(path.c_str(), &in) == 0 && ::stat(out.c_str(), &existing) == 0 &&
        S_ISREG(existing.st_mode) && NewerThan(existing, in)) {
        ++tally.kept;
        o = Line(path, out, "kept", "", json);
    } else {
        int error = 0;
        flv::JobResult r;
        if (!MakeParents(out, error))
            r = flv::JobFailure(flv::JobStatus::CannotCreateOutput, {}, error);
        else
            r = flv::media::Remux(path, out, {}, asIs);
        if (r.ok()) {
            ++tally.done;
            o = Line(path, out, "done", "", json);
        } else {
            ++tally.failed;
            o = Line(path, out, "failed", flv::ReasonText(r), json);
            o.status = kExitFailed;
        }
    }
    o.bytes = static_cast<std::uint64_t>(in.st_size);
    return o;
}

} // namespace

int RunRemuxTree(const CommandArgs& args)
{
    const std::string* toValue = args.Value("--to");
    if (toValue && *toValue != "mp4" && *toValue != "mkv")
        return UsageError("--to takes mp4 or mkv");
    const std::string to = toValue ? *toValue : "";
    ArchiveOptions options;
    options.textSeparator = "";
    if (!ArchiveOptionsFrom(args, options))
        return kExitUsage;
    const std::string dir = WithoutSlashes(args.operands[0]);
    const std::string outDir = WithoutSlashes(args.operands[1]);
    struct stat st
    {
    };
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        PrintFileError(dir, "not a folder");
        return kExitUnreadable;
    }
    if (::mkdir(outDir.c_str(), 0777) != 0 && errno != EEXIST) {
        PrintFileError(outDir, std::strerror(errno));
        return kExitFailed;
    }
    options.recursive = true;
    const bool json = options.shape != OutputShape::Text;
    Tally tally;
    // A folder or link the walk could not read is a file that was not copied.
    options.unreadable = [&](const std::string& path, const std::string& error) {
        ++tally.failed;
        FileOutcome o = Line(path, "", "failed", error, json);
        o.status = kExitFailed;
        return o;
    };
    const int status = RunArchive({dir}, options, [&](const std::string& path) {
        return ConvertOne(path, dir, outDir, to, json, args.Has("--as-is"), tally);
    });
    // The summary goes where it does not mix with the lines a program reads.
    std::fprintf(json ? stderr : stdout, "%u done, %u kept, %u failed\n", tally.done.load(),
                 tally.kept.load(), tally.failed.load());
    return status != kExitOk ? kExitFailed : kExitOk;
}
