#include "flv/jobs/FlvJobOutput.h"

#include <cerrno>

namespace flv {

JobResult OpenJobInput(const std::string& path, FlvFileReader& reader)
{
    if (!reader.Open(path))
        return InputRefused(JobStatus::CannotOpenInput, reader.refusal());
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
    if (std::string skipped = track.SkippedNote(); !skipped.empty())
        r.notes.push_back(std::move(skipped));
    r.outputPath = outPath;
    return r;
}

JobResult NotFlvFailure(const ScanResult& scan)
{
    return InputRefused(JobStatus::NotFlv, scan);
}

JobResult OpenJobOutput(int inputFd, const std::string& outPath, int outFd, FlvOutputFile& out)
{
    // The input opened at the very descriptor to write to: it was closed,
    // and writing to it would be writing to nothing the caller meant.
    if (outFd >= 0 && outFd == inputFd)
        return JobFailure(JobStatus::WriteFailed, {}, EBADF);
    if (OutputIsInput(inputFd, outPath, outFd))
        return JobFailure(JobStatus::SameFile);
    if (outFd >= 0) {
        out.Attach(outFd);
        return {};
    }
    if (!out.Open(outPath))
        return JobFailure(JobStatus::CannotCreateOutput, {}, out.errorNumber());
    return {};
}

JobResult ReadFailure(int errorNumber)
{
    return JobFailure(JobStatus::ReadFailed, {}, errorNumber);
}

JobResult WriteFailure(int errorNumber)
{
    return JobFailure(JobStatus::WriteFailed, {}, errorNumber);
}

} // namespace flv
