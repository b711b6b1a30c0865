#include "flv/jobs/FlvJobOutput.h"

#include <cerrno>
#include <cstring>

namespace flv {

namespace {

std::string WithError(const std::string& what, int errorNumber)
{
    return errorNumber ? what + ": " + std::strerror(errorNumber) : what;
}

} // namespace

JobResult OpenJobInput(const std::string& path, FlvFileReader& reader)
{
    if (!reader.Open(path)) {
        const ScanResult& why = reader.refusal();
        return JobFailure(JobStatus::CannotOpenInput, ReasonText(why), why.errorNumber);
    }
    return {};
}

JobResult EndAudioCopy(JobResult r, FlvOutputFile& out, FlvAudioTrackReader& track,
                       ProgressMeter& meter, bool lastFrameCut, const std::string& outPath,
                       const std::string& note)
{
    if (!r.ok()) {
        out.Abort();
        return r;
    }
    track.Finish();
    if (!out.Commit())
        return WriteFailure(out.errorNumber());
    meter.Update(track.size());
    if (!note.empty())
        r.notes.push_back(note);
    if (lastFrameCut)
        r.notes.push_back("the last audio frame is cut short by the end of the file: left out");
    if (track.stretch().ended())
        r.notes.push_back(track.stretch().LeftOutNote());
    r.outputPath = outPath;
    return r;
}

JobResult NotFlvFailure(const ScanResult& scan)
{
    return JobFailure(JobStatus::NotFlv, ReasonText(scan));
}

JobResult OpenJobOutput(int inputFd, const std::string& outPath, int outFd, FlvOutputFile& out)
{
    if (OutputIsInput(inputFd, outPath, outFd))
        return JobFailure(JobStatus::SameFile, "output is the input");
    if (outFd >= 0) {
        out.Attach(outFd);
        return {};
    }
    if (!out.Open(outPath))
        return JobFailure(JobStatus::CannotCreateOutput,
                          WithError("cannot create output", out.errorNumber()), out.errorNumber());
    return {};
}

JobResult ReadFailure(int errorNumber)
{
    return JobFailure(JobStatus::ReadFailed, WithError("read failed", errorNumber), errorNumber);
}

JobResult WriteFailure(int errorNumber)
{
    return JobFailure(JobStatus::WriteFailed, WithError("write failed", errorNumber), errorNumber);
}

} // namespace flv
