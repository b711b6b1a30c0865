#include "flv/jobs/FlvJob.h"

#include <cstring>

namespace flv {

JobResult JobFailure(JobStatus status, std::string detail, int errorNumber)
{
    JobResult r;
    r.status = status;
    r.detail = std::move(detail);
    r.errorNumber = errorNumber;
    return r;
}

JobResult InputRefused(JobStatus status, const ScanResult& refusal)
{
    JobResult r = JobFailure(status, {}, refusal.errorNumber);
    r.input = refusal;
    return r;
}

bool JobResult::aboutInput() const
{
    return status == JobStatus::CannotOpenInput || status == JobStatus::NotFlv ||
           status == JobStatus::ReadFailed || status == JobStatus::InputChanged;
}

bool JobResult::aboutOutput() const
{
    return status == JobStatus::SameFile || status == JobStatus::CannotCreateOutput ||
           status == JobStatus::WriteFailed;
}

std::string ReasonText(const JobResult& result)
{
    // What the system says of the error, after the job's words when it has some.
    auto withError = [&result](std::string what) {
        if (!result.detail.empty())
            what = result.detail;
        return result.errorNumber ? what + ": " + std::strerror(result.errorNumber) : what;
    };
    switch (result.status) {
    case JobStatus::Ok:
        return "done";
    case JobStatus::Cancelled:
        return "cancelled";
    case JobStatus::CannotOpenInput:
    case JobStatus::NotFlv:
        return result.input.accepted() ? withError("cannot open") : ReasonText(result.input);
    case JobStatus::SameFile:
        return "output is the input";
    case JobStatus::CannotCreateOutput:
        return withError("cannot create output");
    case JobStatus::ReadFailed:
        return withError("read failed");
    case JobStatus::WriteFailed:
        return withError("write failed");
    case JobStatus::InputChanged:
        return "the file changed while it was read";
    case JobStatus::NoAudio:
        return result.detail.empty() ? "no audio" : result.detail;
    case JobStatus::NothingToCopy:
        return result.detail.empty() ? "neither audio nor video" : result.detail;
    case JobStatus::UnsupportedFormat:
    case JobStatus::WrongContainer:
    case JobStatus::BadStream:
    case JobStatus::TooLong:
    case JobStatus::MediaFailed:
    case JobStatus::PartsDiffer:
        break;
    }
    return result.detail;
}

} // namespace flv
