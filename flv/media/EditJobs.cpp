#include "EditJobs.h"

#include "ExactStartEncoder.h"
#include "MediaJobs.h"

#include "flv/audio/FlvAudioTargets.h"
#include "flv/io/FlvOutputFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace flv::media {

namespace {

// Whether outPath names one of the inputs (the same file, by any name):
// the remux reads only the temporary copy, so nothing else would stop it
// from replacing an input.
bool NamesAnInput(const std::vector<std::string>& inPaths, const std::string& outPath)
{
    for (const std::string& in : inPaths) {
        const int fd = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue; // the copy says why it cannot be read
        const bool same = OutputIsInput(fd, outPath);
        ::close(fd);
        if (same)
            return true;
    }
    return false;
}

// The FLV copy in a temporary file beside the output (where the output's
// room is), then remuxed into it; the temporary goes in every case.
JobResult ThroughFlv(const std::vector<std::string>& inPaths, const std::string& outPath,
                     const JobControl& control,
                     const std::function<JobResult(const std::string&, const JobControl&)>& copy)
{
    const std::string ext = LowerExtension(outPath);
    if (ext == "flv")
        return copy(outPath, control);
    if (ext != "mp4" && ext != "m4v" && ext != "mkv" && ext != "mka")
        return JobFailure(JobStatus::WrongContainer,
                          "the output's name must end in .flv, .mp4 or .mkv");
    if (NamesAnInput(inPaths, outPath))
        return JobFailure(JobStatus::SameFile);
    const std::size_t slash = outPath.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : outPath.substr(0, slash);
    std::string temp = dir + "/.uzeraz-edit-XXXXXX.flv";
    const int fd = ::mkstemps(temp.data(), 4);
    if (fd < 0)
        return JobFailure(JobStatus::CannotCreateOutput, {}, errno);
    ::close(fd);
    // Each half of the work is half of the progress.
    JobControl half = control;
    if (control.progress)
        half.progress = [&control](std::uint64_t done, std::uint64_t total) {
            control.progress(done / 2, total);
        };
    JobResult r = copy(temp, half);
    if (r.ok()) {
        JobControl second = control;
        if (control.progress)
            second.progress = [&control](std::uint64_t done, std::uint64_t total) {
                control.progress(total / 2 + done / 2, total);
            };
        std::vector<std::string> notes = std::move(r.notes);
        r = Remux(temp, outPath, second);
        notes.insert(notes.end(), r.notes.begin(), r.notes.end());
        r.notes = std::move(notes);
        if (r.ok())
            r.outputPath = outPath;
    }
    ::unlink(temp.c_str());
    return r;
}

} // namespace

JobResult Cut(const std::string& inPath, const std::string& outPath, const CutSpan& span,
              const JobControl& control)
{
    return ThroughFlv({inPath}, outPath, control, [&](const std::string& out, const JobControl& c) {
        ExactStartEncoder encoder;
        return CutFlv(inPath, out, span, c, span.exact ? &encoder : nullptr);
    });
}

JobResult Join(const std::vector<std::string>& inPaths, const std::string& outPath,
               const JobControl& control)
{
    return ThroughFlv(inPaths, outPath, control, [&](const std::string& out, const JobControl& c) {
        return JoinFlv(inPaths, out, c);
    });
}

} // namespace flv::media
